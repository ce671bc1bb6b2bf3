-- The same kind of form POST against an endpoint that does no work.
function request()
    return wrk.format("POST", "/bare", { ["Content-Type"] = "application/x-www-form-urlencoded" },
        "emailId=x&scores=0&levels=1&coins=1&lives=3&shuffle_tokens=2&slowdown_tokens=1&unlimited_lives=0&car_data=6&world_data=2")
end

function done(summary, latency, requests)
    io.write(string.format("non-2xx or socket errors: %d\n",
        summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write
        + summary.errors.timeout))
end
