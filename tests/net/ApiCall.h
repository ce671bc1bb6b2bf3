/// @file ApiCall.h Runs one backend call as the game does, as a detached task, frame by frame.
#pragma once

#include "Scripts/ApiManager/HttpApi.h"

#include "tests/support/TestWorld.h"

#include <chrono>
#include <exception>
#include <optional>
#include <thread>

struct ApiCall {
    std::optional<CorvelClient::ApiResponse> response;
    std::exception_ptr failure; ///< what awaiting the call raised
    bool done = false;
    int frames = 0; ///< frames stepped until it was done

    /// Spawns the call and steps frames (1 ms of real time apart) until it completes.
    static ApiCall Run(eng::testkit::TestWorld& world, eng::Task<CorvelClient::ApiResponse> call,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        ApiCall result;
        Start(world, std::move(call), result);
        result.StepUntilDone(world, limit);
        return result;
    }

    static void Start(eng::testkit::TestWorld& world, eng::Task<CorvelClient::ApiResponse> call,
                      ApiCall& into) {
        world.engine().Spawn(Await(std::move(call), into));
    }

    bool StepUntilDone(eng::testkit::TestWorld& world,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
            ++frames;
        }
        return done;
    }

private:
    static eng::Task<void> Await(eng::Task<CorvelClient::ApiResponse> call, ApiCall& into) {
        try {
            into.response = co_await std::move(call);
        } catch (...) {
            into.failure = std::current_exception();
        }
        into.done = true;
    }
};
