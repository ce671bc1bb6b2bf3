-- Uploads progress for existing accounts (a durable write per request).
-- args[1]: a file of account e-mails, one per line.
local emails = {}
local next_index = 1
local counter = 0
local threads = {}

function setup(thread)
    thread:set("tid", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    for line in io.lines(args[1]) do
        table.insert(emails, line)
    end
    next_index = (tid * 7919) % #emails + 1
end

function request()
    local email = emails[next_index]
    next_index = next_index % #emails + 1
    counter = counter + 1
    local body = "emailId=" .. email .. "&scores=0&levels=" .. (counter % 500 + 1) .. "&coins=" .. counter
        .. "&lives=3&shuffle_tokens=2&slowdown_tokens=1&unlimited_lives=0&car_data=6&world_data=2"
    return wrk.format("POST", "/api/save/user/data",
        { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function done(summary, latency, requests)
    io.write(string.format("non-2xx or socket errors: %d\n",
        summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write
        + summary.errors.timeout))
end
