// The home controller's traffic with the backend: the guest registration with the merge of the
// server's progress, and the progress upload and game-played report that the rest of the game fires.
#include "Scripts/ApiManager/HttpApi.h"
#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/SyncedProgress.h"
#include "Scripts/LevelManager/UnlimitedLife.h"
#include "Scripts/UI/HomeUIManager.h"
#include "Scripts/UserModel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#if __has_include("Scripts/GameMechanism/DailyRewardSystem.h")
#include "Scripts/GameMechanism/DailyRewardSystem.h"
// Set only where the header exists, so the calendar refresh after a merge is compiled only when
// its class is available.
#define PAVER_HAS_DAILY_REWARDS 1
#endif

#include <cctype>
#include <exception>
#include <limits>
#include <string>

namespace {

eng::Preferences& Prefs() {
    return eng::Engine::Current().prefs();
}

// The cast is needed because std::isspace is undefined for negative values other than EOF, which a
// plain char may hold for non-ASCII bytes.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// --- guest registration and merge ----------------------------------------------------------------

eng::Task<void> HomeUIManager::UserAutoRegisterAsync() {
    // Posts the device details, then parses the reply, merges its progress, refreshes the labels
    // and uploads if the merge found a difference. An unsuccessful result skips the merge but
    // still loads the cached reply of an earlier registration; an exception or a reply without a
    // user record ends the task early.
    eng::HttpForm form;
    form.AddField("mobile_id", deviceID);
    form.AddField("device_name", deviceName);
    form.AddField("os_version", deviceOsVersion);
    form.AddField("os_system", "android");

    // The reply may come after this controller's scene is gone; only a live controller goes on.
    eng::Ref<HomeUIManager> self(this);
    // Taken before the wait and compared after it: 2 at sending and 3 on return means that an
    // upload was acknowledged in between.
    const std::uint64_t acknowledgedAtSend = acknowledgedUploads;
    CorvelClient::ApiResponse result;
    try {
        result = co_await CorvelClient::HttpApi::Post(CorvelClient::HttpApiUri::apiUrl + "/user/create/guest",
                                                      std::move(form), true);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Registration stopped, the reply could not be read: ") + e.what());
        co_return;
    }
    if (!self) {
        eng::Log::Error("Registration stopped: the home controller is gone");
        co_return;
    }
    if (!GameManager::Instance()) {
        eng::Log::Error("Registration stopped: no user-record holder");
        co_return;
    }

    eng::Preferences& prefs = Prefs();
    bool upload = false;
    if (result.IsSuccess) {
        if (!self->SerializeUserData(result.Text)) {
            co_return;
        }
        eng::Log::Info("Response: " + CorvelClient::HttpApi::LoggedBody(result.Text));
        // The dereference relies on SerializeUserData, which returns true only after putting a
        // present model into this same holder.
        const UserModel& model = *GameManager::Instance()->userModel;
        if (!model.data || !model.data->user) {
            eng::Log::Error("Registration stopped: the reply holds no user record");
            co_return;
        }
        const User& user = *model.data->user;
        // Stored even when the merge is skipped, because SaveGameEarningsAsync takes the account
        // for its form from this key.
        prefs.SetString(PrefKeys::UserEmail, user.email.value_or(""));
        prefs.SetString(PrefKeys::CurrentVersion, model.version.value_or(""));
        if (acknowledgedUploads != acknowledgedAtSend) {
            // An upload acknowledged meanwhile may have reached the server after this reply was
            // made: the server holds what that upload carried, which the store already has.
            eng::Log::Info(
                "Registration reply older than an acknowledged upload: its progress is not merged");
        } else {
            upload = self->MergeProgress(user);
        }
        prefs.Save();
#ifdef PAVER_HAS_DAILY_REWARDS
        if (DailyRewardSystem::instance) {
            DailyRewardSystem::instance->UpdateUI();
        }
#endif
        self->UpdateUI();
    } else {
        eng::Log::Info("Login Failed");
    }
    prefs.Save();
    // After a failed request this brings back the record cached earlier. After a success it parses
    // the text just cached once more and sets isUserLoggedIn, which SerializeUserData leaves
    // alone.
    self->CheckUserLoggedInOrNot();
    // Comes after the merge has been saved, since the upload reads its values from the store and
    // not from the reply.
    if (upload) {
        self->SaveUserData();
    }
}

// Compares three values per field: the local one, the server's and the one recorded earlier. A
// local value that differs from its record and may be uploaded is an unsent change and stays;
// otherwise the server's value can replace it. With 100 recorded, 150 local and 100 served, 150
// stays and the result is true. With 150 recorded, 150 local and 200 served, the store takes 200
// and this field needs no upload.
bool HomeUIManager::MergeProgress(const User& user) {
    eng::Preferences& prefs = Prefs();

    // The flag first, as the texts of the reply are stored before its numbers.
    const std::optional<std::int32_t> serverFlag = ReadReplyCount("unlimited_lives", user.unlimited_lives);
    const std::string localFlag = SyncedProgress::ReadLocal(prefs).unlimitedLife;
    const std::optional<std::string> recordedFlag = SyncedProgress::RecordedUnlimitedLife(prefs);
    // Without a record there is nothing to compare with, so the flag does not count as unsent and
    // the reply decides.
    const bool flagUnsent =
        recordedFlag && *recordedFlag != localFlag && SyncedProgress::Uploadable(localFlag);
    if (!flagUnsent) {
        // A readable flag is stored in its plain decimal form, so "01" becomes "1". An absent
        // flag, or an unreadable one facing a local flag that cannot be uploaded, hands over an
        // empty text instead.
        if (serverFlag) {
            UnlimitedLife::StoreServerValue(prefs, std::to_string(*serverFlag));
        } else if (!user.unlimited_lives || !SyncedProgress::Uploadable(localFlag)) {
            UnlimitedLife::StoreServerValue(prefs, "");
        } // else an unreadable value keeps the local flag
    }
    const std::string flagAsRead = serverFlag ? std::to_string(*serverFlag) : UnlimitedLife::Unset;
    prefs.SetString(PrefKeys::SyncedUnlimitedLife, flagAsRead);
    // Read from the store again because the branches above may have replaced the flag that
    // localFlag still holds.
    bool differs = SyncedProgress::ReadLocal(prefs).unlimitedLife != flagAsRead;

    for (const SyncedProgress::IntField& f : SyncedProgress::IntFields()) {
        const std::optional<std::int32_t> server = ReadReplyCount(f.name, user.*f.reply);
        const std::int32_t local = prefs.GetInt(f.key, f.fallback);
        const std::optional<std::int32_t> recorded = SyncedProgress::Recorded(prefs, f);
        // A local change the server never acknowledged is newer than the server's copy.
        const bool unsent = recorded && *recorded != local && SyncedProgress::Uploadable(local);
        if (!unsent) {
            if (!SyncedProgress::Uploadable(local)) {
                // No upload could ever carry it: it is no progress to keep over the server's value.
                prefs.SetInt(f.key, 0);
            }
            // Reads the store itself, so it sees the reset above: a local -5 with no server number
            // ends as 0, or as 1 when the key is the saved level.
            AddToPlayerPrefInt(f.key, user.*f.reply);
        }
        // Absent and unreadable read as 0, as the merge itself reads them.
        const std::int32_t asRead = server.value_or(0);
        prefs.SetInt(f.recordKey, asRead);
        // Compares the merged value, not the earlier local one. A level missing on both sides is
        // stored as 1 but read from the reply as 0, so it is sent.
        differs = differs || prefs.GetInt(f.key, f.fallback) != asRead;
    }
    if (differs) {
        eng::Log::Info("The server lacks some of the merged progress: sending it");
    }
    return differs;
}

bool HomeUIManager::SerializeUserData(const std::string& text) {
    GameManager* holder = GameManager::Instance().get();
    if (holder == nullptr) {
        eng::Log::Error("Registration reply dropped: no user-record holder");
        return false;
    }
    std::optional<UserModel> model;
    try {
        model = UserModel::Parse(text);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Registration reply is not a user record: ") + e.what());
        return false;
    }
    // Assigned before the emptiness test and the version check: an empty reply clears the held
    // record, and CheckForUpdate finds the new one. A parse failure returns earlier and leaves the
    // old record in place.
    holder->userModel = model;
    if (!model) {
        eng::Log::Error("Registration reply is empty: no user record");
        return false;
    }
    CheckForUpdate();
    eng::Preferences& prefs = Prefs();
    // The raw text is cached, not the parsed model, because CheckUserLoggedInOrNot parses it
    // again.
    prefs.SetString(PrefKeys::IsUserLoggedIn, text);
    prefs.Save();
    return true;
}

// Strips the white space, takes one sign, then requires digits up to the end: " +12 " gives 12,
// while "12a", "1 2" and "+-5" give none.
std::optional<std::int32_t> HomeUIManager::ParseServerInt(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Nothing is left for an empty or blank text or a bare sign; without this test they would read
    // as 0.
    if (begin == end) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that the most negative value fits.
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The bound is one above the 32-bit maximum so that the digits of -2147483648 get through.
        // Stopping here also keeps the 64-bit value from overflowing, however many digits follow.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    // Turns away 2147483648 without a minus sign, which the bound in the loop lets pass.
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> HomeUIManager::ReadReplyCount(std::string_view field,
                                                          const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> value = ParseServerInt(*text);
    // ParseServerInt accepts "-3", but a count may not be negative. The caller gets the same empty
    // result as for an absent field; only the warning tells them apart.
    if (!value || *value < 0) {
        eng::Log::Warning("Registration reply: " + std::string(field) +
                          " is not a number from 0 to 2147483647 and is taken as absent");
        return std::nullopt;
    }
    return value;
}

void HomeUIManager::AddToPlayerPrefInt(const char* key, const std::optional<std::string>& newValue) {
    eng::Preferences& prefs = Prefs();
    const std::int32_t local = prefs.GetInt(key, 0);
    // An absent value is read as "0" and so takes the same path as a served zero, which keeps the
    // local number.
    const std::optional<std::int32_t> server = ParseServerInt(newValue.value_or("0"));
    // A negative number is one no upload may carry back, so it counts as unreadable.
    if (server && *server > 0) {
        // Replaces, and does not take the larger of the two: local 5 with server "3" becomes 3.
        // Unsent local changes must therefore be filtered out beforehand, as MergeProgress does.
        prefs.SetInt(key, *server);
    } else if (std::string_view(key) == PrefKeys::SavedLevel && local == 0) {
        prefs.SetInt(key, 1);
    } else {
        // Writing the value back means that a key absent until now holds 0 afterwards.
        prefs.SetInt(key, local);
    }
}

void HomeUIManager::CheckUserLoggedInOrNot() {
    GameManager* holder = GameManager::Instance().get();
    if (holder == nullptr) {
        eng::Log::Error("Cached registration not loaded: no user-record holder");
        return;
    }
    const std::string cached = Prefs().GetString(PrefKeys::IsUserLoggedIn, "");
    // An empty cache is an error only when no record is held either; a record already in the
    // holder stays as it is.
    if (cached.empty()) {
        if (!holder->userModel) {
            eng::Log::Error("No registration reply cached and no user record held");
        }
        return;
    }
    std::optional<UserModel> model;
    try {
        model = UserModel::Parse(cached);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Cached registration reply cannot be read: ") + e.what());
        return;
    }
    if (!model) {
        eng::Log::Error("Cached registration reply holds no record");
        return;
    }
    // Reached only with a parsed model; the failures above return without touching the record that
    // the holder has.
    holder->userModel = std::move(model);
    holder->isUserLoggedIn = true;
    if (!holder->userModel->data || !holder->userModel->data->user) {
        eng::Log::Error("Cached registration reply holds no user record");
    }
}

// --- progress upload and game-played report ------------------------------------------------------

void HomeUIManager::SaveUserData() {
    // Passes the stored level as the floor, so this path asks for no level above the one in the
    // store.
    eng::Engine::Current().Spawn(SaveGameEarningsAsync(Prefs().GetInt(PrefKeys::SavedLevel, 0)));
}

eng::Task<void> HomeUIManager::SaveGameEarningsAsync(std::int32_t currentLevel) {
    eng::Preferences& prefs = Prefs();
    const std::string email = prefs.GetString(PrefKeys::UserEmail, "");
    // This snapshot fills the form and, after the reply, the acknowledged record. If coins go from
    // 100 to 120 during the wait, 100 is recorded, and the next merge treats 120 as unsent.
    SyncedProgress sent = SyncedProgress::ReadLocal(prefs);
    sent.unlimitedLife = UnlimitedLife::ReadForUpload(prefs); // an empty flag is stored as "0" first
    // Raises but never lowers: stored 7 with currentLevel 5 sends 7, while currentLevel 9 saves 9
    // first. The snapshot follows, so that form, store and record agree.
    if (sent.level < currentLevel) {
        prefs.SetInt(PrefKeys::SavedLevel, currentLevel);
        prefs.Save();
        sent.level = currentLevel;
    }

    eng::HttpForm form;
    form.AddField("emailId", email);
    form.AddField("scores", "0");
    form.AddField("levels", std::to_string(sent.level));
    form.AddField("coins", std::to_string(sent.coins));
    form.AddField("lives", std::to_string(sent.lives));
    form.AddField("shuffle_tokens", std::to_string(sent.shuffleTokens));
    form.AddField("slowdown_tokens", std::to_string(sent.slowdownTokens));
    form.AddField("unlimited_lives", sent.unlimitedLife);
    form.AddField("car_data", std::to_string(sent.carData));
    form.AddField("world_data", std::to_string(sent.worldData));

    // A reply that is not JSON fails this task; the client has already logged its body.
    CorvelClient::ApiResponse result = co_await CorvelClient::HttpApi::Post(
        CorvelClient::HttpApiUri::apiUrl + "/save/user/data", std::move(form), true);
    if (result.IsSuccess) {
        // Counted on acknowledgement, not on sending, so a failed upload does not make a waiting
        // registration skip its merge.
        ++acknowledgedUploads;
        // The server holds these values now; anything stored later differs from them and goes up
        // at the next registration if no upload takes it first.
        eng::Preferences& store = Prefs();
        sent.StoreAcknowledged(store);
        store.Save();
        // The e-mail is the account's only credential: it never reaches the log.
        eng::Log::Info(std::string("Data saved successfully ") + (email.empty() ? "" : "[hidden]"));
        eng::Log::Info("Response after saving data: " + CorvelClient::HttpApi::LoggedBody(result.Text));
    } else {
        eng::Log::Info("Data saving Failed");
    }
}

void HomeUIManager::UserGamePlayUpdate() {
    eng::HttpForm form;
    // OnStart fills deviceID, so a report sent before it has run would carry an empty id.
    form.AddField("emailId", deviceID);
    eng::Engine::Current().Spawn(SendGamePlay(std::move(form)));
}

// Takes the form by value so that the coroutine owns it: UserGamePlayUpdate does not wait, and a
// reference to its local form would dangle. Exceptions from the post end here as a log entry.
eng::Task<void> HomeUIManager::SendGamePlay(eng::HttpForm form) {
    CorvelClient::ApiResponse result;
    try {
        result = co_await CorvelClient::HttpApi::Post(CorvelClient::HttpApiUri::apiUrl + "/new/gameplay",
                                                      std::move(form), true);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Gameplay report failed, the reply could not be read: ") + e.what());
        co_return;
    }
    eng::Log::Info(result.IsSuccess ? "Gameplay Successful" : "Gameplay Failed");
}
