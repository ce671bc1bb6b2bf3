// A claim uploads the progress through the home controller, and the upload already carries the
// grant and the stored run.
#include "CalendarFixture.h"

#include "FakeBackend.h"
#include "Scripts/ApiManager/HttpApiUri.h"

#include <thread>

namespace dailytest {
namespace {

// Uses the calendar fixture with the home controller switched on and a backend that refuses the
// registration but accepts saves, so that the forms a claim sends can be counted and read.
class UploadAfterClaim : public CalendarFixture {
protected:
    UploadAfterClaim() {
        backend.Answer("/user/create/guest", {503, R"({"message":"down","error":true,"statusCode":503})"});
        backend.Answer("/save/user/data", {200, R"({"message":"saved","error":false,"statusCode":200})"});
        backend.Start();
        CorvelClient::HttpApiUri::SetBaseUrl(backend.BaseUrl());
        // Set in the constructor, ahead of the StartHome calls in the test bodies.
        withHomeController = true;
    }
    ~UploadAfterClaim() override {
        CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl());
    }
    bool StepUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tw.engine().SpawnedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tw.Step();
        }
        return tw.engine().SpawnedCount() == 0;
    }
    // Looks up a field in the last saved form; the first match wins. The marker for a missing
    // field differs from an empty value, so a failed check tells the two apart.
    std::string Sent(const std::string& field) {
        for (const auto& [name, value] : backend.LastForm("/save/user/data")) {
            if (name == field) {
                return value;
            }
        }
        return "(not sent)";
    }

    FakeBackend backend;
};

TEST_F(UploadAfterClaim, TheUploadStartsAfterTheClaimIsSavedAndCarriesTheGrant) {
    prefs().SetInt(PrefKeys::TotalCoins, 20);
    StartHomeWith({RewardDay{1, {{RewardType::Coins, 50}, {RewardType::Shuffle, 2}}}});
    ASSERT_TRUE(StepUntilIdle()); // the registration, refused
    // With the registration finished, a count of zero shows that starting the home uploads
    // nothing, so the later count belongs to the claim.
    ASSERT_EQ(backend.Count("/save/user/data"), 0);

    calendar().ClaimReward();
    // Read before any further frame is stepped.
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, 0), 1); // durable before any reply
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/save/user/data"), 1);
    // 20 stored coins plus the 50 granted; the form is filled after the grant.
    EXPECT_EQ(Sent("coins"), "70");
    EXPECT_EQ(Sent("shuffle_tokens"), "2");

    // A refused second claim sends nothing.
    calendar().ClaimReward();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/save/user/data"), 1);
}

TEST_F(UploadAfterClaim, ASkipUploadsNothing) {
    StartHome();
    ASSERT_TRUE(StepUntilIdle());
    home.parts.skipButton->Click();
    // Gives an upload the chance to run before its absence is checked.
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/save/user/data"), 0);
}

} // namespace
} // namespace dailytest
