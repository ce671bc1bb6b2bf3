/// @file ServerProcess.h The real paver-server binary, run on a free loopback port for one test.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

class ServerProcess {
public:
    /// Starts paver-server on port 0 with the database at dbPath and waits until it listens.
    /// Check Started() before using it; Output() holds what it printed when it did not start.
    /// openFileLimit: when not 0, the server's open-file limit, soft and hard, from before it runs.
    explicit ServerProcess(const std::string& dbPath, const std::vector<std::string>& extraArgs = {},
                           unsigned openFileLimit = 0);
    /// Stops a server that is still running (SIGTERM, then SIGKILL after a few seconds).
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    /// The server's resident memory in bytes, from /proc; 0 when it cannot be read.
    std::size_t ResidentBytes() const;
    /// Sends the signal and waits for the process; returns its wait status.
    int Stop(int signal);
    /// Everything the server has printed so far (stdout and stderr).
    const std::string& Output();

    struct Exit {
        int code = -1;      ///< exit code, or -1 if killed by a signal
        std::string output; ///< stdout and stderr together
    };
    /// Runs paver-server with these arguments to its end (for flags that exit at once).
    static Exit Run(const std::vector<std::string>& args, int timeoutSeconds = 20);

private:
    void ReadAvailable(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1; ///< read end of the pipe carrying the server's output
    int port_ = -1;
    std::string output_;
};
