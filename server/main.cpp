// paver-server: the guest-account backend of the game.
#include "server/AccountStore.h"
#include "server/ApiServer.h"
#include "server/ServerOptions.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

using namespace paver::server;

namespace {

// Descriptors beside the connections' sockets: the standard streams, the listener and a few
// SQLite opens for a moment (a directory to sync, a temporary file).
constexpr std::size_t kFixedFiles = 3 + 1 + 4;
// Each I/O context holds an epoll descriptor, its interrupter and a timer descriptor.
constexpr std::size_t kFilesPerContext = 3;

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<ServerOptions> options = ServerOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "paver-server: %s\n\n%s", error.c_str(), ServerOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::Usage().c_str(), stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so only the waiter below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Each connection is a descriptor; the usual soft limit of 1024 would cap them far too low.
    std::size_t openFiles = HttpTransport::RaiseOpenFileLimit();
    HttpLimits& limits = options->limits;
    auto threads = static_cast<std::size_t>(options->threads);
    std::size_t readers = std::min(threads, AccountStore::kMaxReaders);
    std::size_t reserved =
        kFixedFiles + kFilesPerContext * threads + AccountStore::DescriptorsNeeded(readers);
    if (openFiles > 0 && limits.maxConnections + reserved > openFiles) {
        if (openFiles <= reserved) {
            std::fprintf(stderr,
                         "paver-server: open-file limit %zu is too low for %zu I/O threads: they and the "
                         "database need %zu descriptors before any connection\n",
                         openFiles, threads, reserved);
            return 1;
        }
        std::size_t fits = openFiles - reserved;
        std::fprintf(stderr, "paver-server: open-file limit %zu holds only %zu connections, not %zu\n",
                     openFiles, fits, limits.maxConnections);
        limits.maxConnections = fits;
    }

    std::unique_ptr<AccountStore> store;
    try {
        store = std::make_unique<AccountStore>(options->dbPath, readers);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paver-server: cannot open database %s: %s\n", options->dbPath.c_str(),
                     e.what());
        return 1;
    }
    ApiServer api(*store, options->gameVersion, options->threads, limits);
    int port = api.Bind(options->host, options->port, error);
    if (port < 0) {
        std::fprintf(stderr, "paver-server: %s\n", error.c_str());
        return 1;
    }

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        api.Stop();
    });

    std::printf("paver-server listening on http://%s:%d\n", options->host.c_str(), port);
    std::printf("paver-server database %s, game version \"%s\"\n", options->dbPath.c_str(),
                options->gameVersion.c_str());
    std::printf("paver-server %d I/O threads, at most %zu connections\n", options->threads,
                limits.maxConnections);
    std::fflush(stdout);

    api.Serve();
    // Wake the waiter if serving ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    // Counted once the writer has finished every write it was handed, not while it still runs.
    store->Drain();
    std::size_t writes = store->WriteCount();
    std::size_t commits = store->CommitCount();
    store.reset();
    std::printf("paver-server stopped after %zu writes in %zu commits\n", writes, commits);
    return 0;
}
