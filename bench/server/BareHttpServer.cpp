// paver-bare-http: answers POST /bare with an empty JSON object and nothing else, so the server
// benchmark can tell the HTTP library's own cost from the work of the account API.
#include "server/HttpTransport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int port = argc > 1 ? std::atoi(argv[1]) : 0;
    int threads = argc > 2 ? std::atoi(argv[2]) : 128;
    paver::server::HttpTransport http(threads);
    http.Post("/bare", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json; charset=utf-8");
    });
    int bound = http.Bind("127.0.0.1", port);
    if (bound < 0) {
        std::fprintf(stderr, "paver-bare-http: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("paver-bare-http listening on http://127.0.0.1:%d\n", bound);
    std::fflush(stdout);
    return http.Serve() ? 0 : 1;
}
