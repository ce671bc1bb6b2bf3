// paver-bare-http: answers POST /bare with an empty JSON object and nothing else, so the server
// benchmark can tell the HTTP layer's own cost from the work of the account API.
#include "server/HttpTransport.h"
#include "server/ServerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace paver::server;
    int port = argc > 1 ? std::atoi(argv[1]) : 0;
    int threads = argc > 2 ? std::atoi(argv[2]) : ServerOptions::DefaultThreads();
    HttpTransport::RaiseOpenFileLimit();
    HttpTransport http(
        threads, HttpLimits{},
        [](HttpRequest request, HttpReply reply) {
            int status = request.path == "/bare" ? 200 : 404;
            reply([status] { return HttpResponse{status, "{}", {}}; });
        },
        [](int, std::string_view) { return std::string("{}"); });
    std::string error;
    int bound = http.Bind("127.0.0.1", port, error);
    if (bound < 0) {
        std::fprintf(stderr, "paver-bare-http: %s\n", error.c_str());
        return 1;
    }
    std::printf("paver-bare-http listening on http://127.0.0.1:%d\n", bound);
    std::fflush(stdout);
    http.Serve();
    return 0;
}
