/*
 * Answers the form POSTs that register a guest, store progress and count games, with JSON made
 * from what the account store reports. Handle picks the route and decodes the body, then the
 * handler checks the fields and gives the store a callback. That callback passes reply a function
 * which builds the response. A Refusal thrown before the store call lands in Handle's catch, while
 * a store error arrives as an exception_ptr; both go through Failure. The callbacks hold this, so
 * the server must outlive pending store calls.
 */
#include "server/ApiServer.h"

#include "server/AccountStore.h"
#include "server/FormFields.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <string_view>

namespace paver::server {

namespace {

using Json = nlohmann::ordered_json;

/// A refusal that the handler turns into an error record.
struct Refusal {
    int status;
    std::string message;
};

// The plain dump() is strict: it throws on a string that is not UTF-8, where Error replaces the
// bad bytes.
HttpResponse JsonReply(int status, const Json& body) {
    return {status, body.dump(), {}};
}

// The keys here are spelled unlike those of the success replies, which use error and statusCode,
// so a client has to look for both forms. ordered_json keeps them in the order written.
Json ErrorRecord(std::string_view message, int status, const std::string& version) {
    return Json{{"Message", message}, {"Error", true}, {"StatusCode", status}, {"version", version}};
}

// Takes its argument by value because it lower-cases the copy. Parameters are allowed, so
// "application/x-www-form-urlencoded; charset=utf-8" passes, while the same type with further
// letters attached does not.
bool IsFormType(std::string type) {
    for (char& c : type) {
        // tolower is undefined for negative values other than EOF, which a signed char above 0x7F
        // would give, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view expected = "application/x-www-form-urlencoded";
    // compare stops at the end of a shorter type and reports a mismatch, so the character after
    // the prefix is read only when the prefix matched and the text goes on.
    return type.compare(0, expected.size(), expected) == 0 &&
           (type.size() == expected.size() || type[expected.size()] == ';' || type[expected.size()] == ' ');
}

FormFields ReadForm(const HttpRequest& request) {
    if (!IsFormType(request.contentType)) {
        throw Refusal{415, "Body must be application/x-www-form-urlencoded"};
    }
    // The transport has already refused bodies over the limit, chunked ones included.
    std::string error;
    std::optional<FormFields> form = FormFields::Parse(request.body, error);
    if (!form) {
        throw Refusal{400, error};
    }
    // *form is an lvalue, so without the move the whole form would be copied into the return
    // value.
    return std::move(*form);
}

/// A text field; absent reads as empty unless required.
std::string Text(const FormFields& form, std::string_view name, bool required) {
    std::optional<std::string_view> value = form.Find(name);
    // Only absence counts as missing: a required field sent as "name=" passes as an empty text,
    // and a caller that cannot use one must test for it.
    if (!value) {
        if (required) {
            throw Refusal{400, "Missing field " + std::string(name)};
        }
        return {};
    }
    // The limit counts decoded bytes, not characters: 256 ASCII letters pass, but only 128 letters
    // of two UTF-8 bytes each.
    if (value->size() > ApiServer::kMaxTextBytes) {
        throw Refusal{400, "Field " + std::string(name) + " is longer than " +
                               std::to_string(ApiServer::kMaxTextBytes) + " bytes"};
    }
    // Ids and device texts end up in logs and in the game's own records, where a control byte
    // (a NUL above all) would cut or forge a line.
    for (char c : *value) {
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed and be refused as below 0x20. Tab and newline are refused too.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            throw Refusal{400, "Field " + std::string(name) + " holds a control character"};
        }
    }
    // The view points into the form, which is gone once the handler returns, so the text is copied
    // out.
    return std::string(*value);
}

/// Progress numbers are counts and bitmasks: none is ever negative on the device.
std::int32_t Number(const FormFields& form, std::string_view name) {
    std::optional<std::string_view> value = form.Find(name);
    if (!value) {
        throw Refusal{400, "Missing field " + std::string(name)};
    }
    // "lives=" and "lives=-1" both end in the refusal below, since ParseCount wants at least one
    // digit and nothing but digits.
    std::optional<std::int32_t> number = FormFields::ParseCount(*value);
    if (!number) {
        throw Refusal{400, "Field " + std::string(name) + " is not a decimal integer from 0 to 2147483647"};
    }
    return *number;
}

Json UserJson(const Account& a) {
    const Progress& p = a.progress;
    // The game reads progress numbers as text, so they travel as decimal strings.
    return Json{
        {"id", a.id},
        {"name", a.name},
        {"email", a.email},
        {"scores", std::to_string(p.scores)},
        {"levels", std::to_string(p.levels)},
        {"coins", std::to_string(p.coins)},
        {"lives", std::to_string(p.lives)},
        {"shuffle_tokens", std::to_string(p.shuffleTokens)},
        {"slowdown_tokens", std::to_string(p.slowdownTokens)},
        {"unlimited_lives", std::to_string(p.unlimitedLives)},
        {"car_data", std::to_string(p.carData)},
        {"world_data", std::to_string(p.worldData)},
        {"created_at", a.createdAt},
        {"updated_at", a.updatedAt},
        {"fcm_token", a.fcmToken},
        {"mobile_id", a.device.mobileId},
        {"total_game_played", std::to_string(a.totalGamePlayed)},
        {"device_name", a.device.deviceName},
        {"os_version", a.device.osVersion},
        {"os_system", a.device.osSystem},
    };
}

} // namespace

// The first callback receives requests; the second gives the transport the body of an error record
// for a status and message, so its refusals look like the ones made here. routes_ is filled in
// this constructor and only read afterwards, which is why Handle needs no lock to search it.
ApiServer::ApiServer(AccountStore& store, std::string gameVersion, int threads, HttpLimits limits)
    : store_(store), version_(std::move(gameVersion)),
      http_(
          threads, limits,
          [this](HttpRequest request, HttpReply reply) { Handle(std::move(request), std::move(reply)); },
          [this](int status, std::string_view message) { return Error(status, message).body; }) {
    // Paths match exactly, so a trailing slash or different case ends in 404.
    routes_.emplace("/api/user/create/guest", [this](const FormFields& f, HttpReply r) { Register(f, r); });
    routes_.emplace("/api/save/user/data", [this](const FormFields& f, HttpReply r) { Upload(f, r); });
    // The game sends its device id under the name emailId here.
    routes_.emplace("/api/new/gameplay", [this](const FormFields& f, HttpReply r) { Gameplay(f, r); });
}

HttpResponse ApiServer::Error(int status, std::string_view message) const {
    // The error record is the answer of last resort, so a text that is not UTF-8 is mended in it
    // rather than failing the reply.
    return {status,
            ErrorRecord(message, status, version_).dump(-1, ' ', false, Json::error_handler_t::replace),
            {}};
}

// Rethrows the stored exception to sort it by type, so error must not be null. Refusal does not
// derive from std::exception and needs its own clause. Only a refusal's text reaches the client;
// the text of other exceptions goes to stderr, and path serves that log line alone.
HttpResponse ApiServer::Failure(std::exception_ptr error, const std::string& path) const {
    try {
        std::rethrow_exception(error);
    } catch (const Refusal& refusal) {
        return Error(refusal.status, refusal.message);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paver-server: POST %s failed: %s\n", path.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "paver-server: POST %s failed\n", path.c_str());
    }
    return Error(500, "Internal server error");
}

// The path is judged before the method: GET on an unknown path gives 404, GET on a known one 405.
void ApiServer::Handle(HttpRequest request, HttpReply reply) {
    auto route = routes_.find(request.path);
    if (route == routes_.end()) {
        reply([this] { return Error(404, "Not found"); });
        return;
    }
    if (request.method != "POST") {
        reply([this] {
            HttpResponse response = Error(405, "Use POST");
            // HTTP requires a 405 response to name the permitted methods in Allow.
            response.headers.emplace_back("Allow", "POST");
            return response;
        });
        return;
    }
    try {
        // reply is passed as a copy, so the catch block can still use it. The form is a temporary
        // that dies when the handler returns, so a handler must not keep views into it for its
        // callback.
        route->second(ReadForm(request), reply);
    } catch (...) {
        // The exception is captured by pointer, which keeps it alive should the function run after
        // this block has ended.
        reply([this, error = std::current_exception(), path = request.path] { return Failure(error, path); });
    }
}

void ApiServer::Register(const FormFields& form, HttpReply reply) {
    GuestDevice device;
    device.mobileId = Text(form, "mobile_id", true);
    // Text lets "mobile_id=" through, so without this test an empty device id would reach the
    // store.
    if (device.mobileId.empty()) {
        throw Refusal{400, "Empty field mobile_id"};
    }
    device.deviceName = Text(form, "device_name", false);
    device.osVersion = Text(form, "os_version", false);
    device.osSystem = Text(form, "os_system", false);
    store_.RegisterGuest(device, [this, reply](std::exception_ptr error, Account account) {
        reply([this, error, account = std::move(account)] {
            if (error) {
                // The handler does not see the request, so the path is spelled out for the log;
                // keep it equal to the key in routes_.
                return Failure(error, "/api/user/create/guest");
            }
            return JsonReply(200, Json{{"message", "Guest login successful"},
                                       {"error", false},
                                       {"statusCode", 200},
                                       {"data", Json{{"user", UserJson(account)}}},
                                       {"version", version_}});
        });
    });
}

// All nine numbers are required. One that is missing or malformed throws before SaveProgress is
// called, so an upload is never stored in part.
void ApiServer::Upload(const FormFields& form, HttpReply reply) {
    std::string email = Text(form, "emailId", true);
    // Every number is checked before anything is written.
    Progress p;
    p.scores = Number(form, "scores");
    p.levels = Number(form, "levels");
    p.coins = Number(form, "coins");
    p.lives = Number(form, "lives");
    p.shuffleTokens = Number(form, "shuffle_tokens");
    p.slowdownTokens = Number(form, "slowdown_tokens");
    p.unlimitedLives = Number(form, "unlimited_lives");
    p.carData = Number(form, "car_data");
    p.worldData = Number(form, "world_data");
    store_.SaveProgress(email, p, [this, reply](std::exception_ptr error, bool found) {
        reply([this, error, found] {
            if (error) {
                return Failure(error, "/api/save/user/data");
            }
            // Tested after error, so a failed store call is reported as 500 and not as an unknown
            // account.
            if (!found) {
                return Error(404, "Unknown account");
            }
            return JsonReply(200, Json{{"message", "User data saved"},
                                       {"error", false},
                                       {"statusCode", 200},
                                       {"version", version_}});
        });
    });
}

// The total comes back from the store and travels as text like the other counts: 42 is sent as
// "42". No total means that the account is unknown.
void ApiServer::Gameplay(const FormFields& form, HttpReply reply) {
    std::string mobileId = Text(form, "emailId", true);
    store_.CountGamePlayed(
        mobileId, [this, reply](std::exception_ptr error, std::optional<std::int64_t> total) {
            reply([this, error, total] {
                if (error) {
                    return Failure(error, "/api/new/gameplay");
                }
                if (!total) {
                    return Error(404, "Unknown account");
                }
                return JsonReply(200, Json{{"message", "Gameplay recorded"},
                                           {"error", false},
                                           {"statusCode", 200},
                                           {"data", Json{{"total_game_played", std::to_string(*total)}}},
                                           {"version", version_}});
            });
        });
}

} // namespace paver::server
