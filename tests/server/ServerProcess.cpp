#include "ServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef PAVER_SERVER_BINARY
#error "PAVER_SERVER_BINARY must name the paver-server executable"
#endif

extern char** environ;

namespace {

struct Spawned {
    pid_t pid = -1;
    int out = -1;
};

/// fork and exec, with the open-file limit set in between (posix_spawn cannot set it).
pid_t SpawnLimited(std::vector<char*>& argv, int out, unsigned openFileLimit) {
    rlimit limit{openFileLimit, openFileLimit};
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0 ||
            setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            _exit(127);
        }
        execve(PAVER_SERVER_BINARY, argv.data(), environ);
        _exit(127);
    }
    return pid;
}

Spawned Spawn(const std::vector<std::string>& args, unsigned openFileLimit = 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<std::string> argvText{PAVER_SERVER_BINARY};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = 0;
    if (openFileLimit > 0) {
        pid = SpawnLimited(argv, fds[1], openFileLimit);
        rc = pid < 0 ? errno : 0;
    } else {
        rc = posix_spawn(&pid, PAVER_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

/// Appends what the pipe holds within timeoutMs; false once the writer has closed it.
bool ReadPipe(int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    into.append(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace

ServerProcess::ServerProcess(const std::string& dbPath, const std::vector<std::string>& extraArgs,
                             unsigned openFileLimit) {
    std::vector<std::string> args{"--port", "0", "--db", dbPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    Spawned s = Spawn(args, openFileLimit);
    pid_ = s.pid;
    out_ = s.out;
    if (pid_ < 0) {
        output_ = "could not start " PAVER_SERVER_BINARY;
        return;
    }
    const std::string marker = "listening on http://";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        size_t at = output_.find(marker);
        size_t eol = at == std::string::npos ? at : output_.find('\n', at);
        if (eol != std::string::npos) {
            std::string address = output_.substr(at + marker.size(), eol - at - marker.size());
            port_ = std::stoi(address.substr(address.rfind(':') + 1));
            return;
        }
        if (!ReadPipe(out_, output_, 100)) {
            break; // exited before listening
        }
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        Stop(SIGTERM);
    }
    if (out_ >= 0) {
        close(out_);
    }
}

void ServerProcess::ReadAvailable(int timeoutMs) {
    if (out_ >= 0) {
        while (ReadPipe(out_, output_, timeoutMs)) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) {
                return;
            }
        }
    }
}

const std::string& ServerProcess::Output() {
    ReadAvailable(0);
    return output_;
}

int ServerProcess::Stop(int signal) {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, signal);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        ReadAvailable(20);
    }
    ReadAvailable(0);
    pid_ = -1;
    port_ = -1;
    return status;
}

std::size_t ServerProcess::ResidentBytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024; // reported in kB
        }
    }
    return 0;
}

ServerProcess::Exit ServerProcess::Run(const std::vector<std::string>& args, int timeoutSeconds) {
    Exit result;
    Spawned s = Spawn(args);
    if (s.pid < 0) {
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (ReadPipe(s.out, result.output, 100)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(s.pid, SIGKILL);
            break;
        }
    }
    close(s.out);
    int status = 0;
    waitpid(s.pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
