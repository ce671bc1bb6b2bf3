-- Registers devices that already have an account: the launch of a returning player (a read).
-- args[1]: a file of mobile ids, one per line.
local ids = {}
local next_index = 1
local threads = {}

function setup(thread)
    thread:set("tid", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    for line in io.lines(args[1]) do
        table.insert(ids, line)
    end
    next_index = (tid * 7919) % #ids + 1
end

function request()
    local id = ids[next_index]
    next_index = next_index % #ids + 1
    return wrk.format("POST", "/api/user/create/guest",
        { ["Content-Type"] = "application/x-www-form-urlencoded" },
        "mobile_id=" .. id .. "&device_name=bench&os_version=1&os_system=android")
end

function done(summary, latency, requests)
    io.write(string.format("non-2xx or socket errors: %d\n",
        summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write
        + summary.errors.timeout))
end
