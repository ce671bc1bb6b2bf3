-- Registers a new device with every request: each one creates an account (a durable write).
local threads = {}
local counter = 0
local prefix = "bench"

function setup(thread)
    thread:set("tid", #threads + 1)
    table.insert(threads, thread)
end

function init(args)
    prefix = (args[1] or "bench") .. "-" .. tid .. "-"
end

function request()
    counter = counter + 1
    local body = "mobile_id=" .. prefix .. counter .. "&device_name=bench&os_version=1&os_system=android"
    return wrk.format("POST", "/api/user/create/guest",
        { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function done(summary, latency, requests)
    io.write(string.format("non-2xx or socket errors: %d\n",
        summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write
        + summary.errors.timeout))
end
