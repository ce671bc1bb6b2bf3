-- Registers devices that already have an account: the launch of a returning player (a read).
-- args[1]: a file of mobile ids, one per line.
-- args[2], optional: "one" sends the device id alone; "many" pads that to the 8 KiB body cap with
-- about 2,700 distinct empty fields ("aa", "ab", ...), for the cost of many fields beside one.
local ids = {}
local next_index = 1
local threads = {}
local fields = "&device_name=bench&os_version=1&os_system=android"

function setup(thread)
    thread:set("tid", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    for line in io.lines(args[1]) do
        table.insert(ids, line)
    end
    next_index = (tid * 7919) % #ids + 1
    if args[2] == "one" then
        fields = ""
    elseif args[2] == "many" then
        local letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        local parts = {}
        local room = 8192 - 64 -- left for "mobile_id=" and the longest id
        for i = 1, #letters do
            for j = 1, #letters do
                if (#parts + 1) * 3 <= room then
                    table.insert(parts, "&" .. letters:sub(i, i) .. letters:sub(j, j))
                end
            end
        end
        fields = table.concat(parts)
    end
end

function request()
    local id = ids[next_index]
    next_index = next_index % #ids + 1
    return wrk.format("POST", "/api/user/create/guest",
        { ["Content-Type"] = "application/x-www-form-urlencoded" }, "mobile_id=" .. id .. fields)
end

function done(summary, latency, requests)
    io.write(string.format("non-2xx or socket errors: %d\n",
        summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write
        + summary.errors.timeout))
end
