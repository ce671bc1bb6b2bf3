#include "server/ApiServer.h"

#include "server/AccountStore.h"
#include "server/FormFields.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace paver::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kJsonType = "application/json; charset=utf-8";

/// A refusal that the handler turns into an error record.
struct Refusal {
    int status;
    std::string message;
};

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), kJsonType);
}

Json ErrorRecord(const std::string& message, int status, const std::string& version) {
    return Json{{"Message", message}, {"Error", true}, {"StatusCode", status}, {"version", version}};
}

bool IsFormType(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    for (char& c : type) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view expected = "application/x-www-form-urlencoded";
    return type.compare(0, expected.size(), expected) == 0 &&
           (type.size() == expected.size() || type[expected.size()] == ';' || type[expected.size()] == ' ');
}

FormFields ReadForm(const httplib::Request& req) {
    if (!IsFormType(req)) {
        throw Refusal{415, "Body must be application/x-www-form-urlencoded"};
    }
    // The library has already refused bodies over the payload limit, chunked ones included, and
    // read the whole body so the connection stays in step with the client.
    std::string error;
    std::optional<FormFields> form = FormFields::Parse(req.body, error);
    if (!form) {
        throw Refusal{400, error};
    }
    return std::move(*form);
}

/// A text field; absent reads as empty unless required.
std::string Text(const FormFields& form, std::string_view name, bool required) {
    const std::string* value = form.Find(name);
    if (!value) {
        if (required) {
            throw Refusal{400, "Missing field " + std::string(name)};
        }
        return {};
    }
    if (value->size() > ApiServer::kMaxTextBytes) {
        throw Refusal{400, "Field " + std::string(name) + " is longer than " +
                               std::to_string(ApiServer::kMaxTextBytes) + " bytes"};
    }
    return *value;
}

std::int32_t Number(const FormFields& form, std::string_view name) {
    const std::string* value = form.Find(name);
    if (!value) {
        throw Refusal{400, "Missing field " + std::string(name)};
    }
    std::optional<std::int32_t> number = FormFields::ParseInt32(*value);
    if (!number) {
        throw Refusal{400, "Field " + std::string(name) + " is not a 32-bit decimal integer"};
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

ApiServer::ApiServer(AccountStore& store, std::string gameVersion, int workerThreads)
    : store_(store), version_(std::move(gameVersion)), http_(workerThreads) {
    // Oversized bodies are refused with 413 before a handler runs.
    http_.set_payload_max_length(kMaxBodyBytes);
    Routes();
}

void ApiServer::Routes() {
    using Handler = std::function<Json(const FormFields&)>;
    auto post = [this](const char* path, Handler handler) {
        http_.Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                FormFields form = ReadForm(req);
                Reply(res, 200, handler(form));
            } catch (const Refusal& refusal) {
                Reply(res, refusal.status, ErrorRecord(refusal.message, refusal.status, version_));
            }
        });
        http_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Allow", "POST");
            Reply(res, 405, ErrorRecord("Use POST", 405, version_));
        });
    };

    post("/api/user/create/guest", [this](const FormFields& form) {
        GuestDevice device;
        device.mobileId = Text(form, "mobile_id", true);
        if (device.mobileId.empty()) {
            throw Refusal{400, "Empty field mobile_id"};
        }
        device.deviceName = Text(form, "device_name", false);
        device.osVersion = Text(form, "os_version", false);
        device.osSystem = Text(form, "os_system", false);
        Account account = store_.RegisterGuest(device);
        return Json{{"message", "Guest login successful"},
                    {"error", false},
                    {"statusCode", 200},
                    {"data", Json{{"user", UserJson(account)}}},
                    {"version", version_}};
    });

    post("/api/save/user/data", [this](const FormFields& form) {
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
        if (!store_.SaveProgress(email, p)) {
            throw Refusal{404, "Unknown account"};
        }
        return Json{
            {"message", "User data saved"}, {"error", false}, {"statusCode", 200}, {"version", version_}};
    });

    // The game sends its device id under the name emailId here.
    post("/api/new/gameplay", [this](const FormFields& form) {
        std::string mobileId = Text(form, "emailId", true);
        std::optional<std::int64_t> total = store_.CountGamePlayed(mobileId);
        if (!total) {
            throw Refusal{404, "Unknown account"};
        }
        return Json{{"message", "Gameplay recorded"},
                    {"error", false},
                    {"statusCode", 200},
                    {"data", Json{{"total_game_played", std::to_string(*total)}}},
                    {"version", version_}};
    });

    http_.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) {
            return; // already an error record of ours
        }
        std::string message = res.status == 404   ? "Not found"
                              : res.status == 413 ? "Body too large"
                              : res.status == 414 ? "Address too long"
                                                  : "Request refused";
        Reply(res, res.status, ErrorRecord(message, res.status, version_));
    });

    http_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "paver-server: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(),
                         what.c_str());
            Reply(res, 500, ErrorRecord("Internal server error", 500, version_));
        });
}

} // namespace paver::server
