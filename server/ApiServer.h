/// @file ApiServer.h The guest-account API: registration, progress upload, game-played count.
#pragma once

#include "server/HttpTransport.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace paver::server {

class AccountStore;
class FormFields;

/// Three form POSTs under "/api". Every reply is a JSON object; a refused request gets an error
/// record (Message, Error, StatusCode, version) and changes nothing.
class ApiServer {
public:
    static constexpr std::size_t kMaxTextBytes = 256; ///< per text field

    /// threads: I/O threads; limits.bodyBytes is the body cap (8 KiB unless set otherwise).
    ApiServer(AccountStore& store, std::string gameVersion, int threads, HttpLimits limits);

    /// Returns the bound port, or -1 with the reason in error.
    int Bind(const std::string& host, int port, std::string& error) { return http_.Bind(host, port, error); }
    void Serve() { http_.Serve(); }
    void Stop() { http_.Stop(); }

private:
    using Route = std::function<void(const FormFields& form, HttpReply reply)>;

    void Handle(HttpRequest request, HttpReply reply);
    void Register(const FormFields& form, HttpReply reply);
    void Upload(const FormFields& form, HttpReply reply);
    void Gameplay(const FormFields& form, HttpReply reply);
    /// The reply for a failed store call: its refusal, or 500 with a log line.
    HttpResponse Failure(std::exception_ptr error, const std::string& path) const;
    HttpResponse Error(int status, std::string_view message) const;

    AccountStore& store_;
    std::string version_;
    std::map<std::string, Route, std::less<>> routes_;
    HttpTransport http_;
};

} // namespace paver::server
