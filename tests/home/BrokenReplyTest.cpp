// Registration replies that cannot be used: the registration stops with an error in the log, and
// neither the stored progress nor the reply cached by an earlier launch is lost.
#include "HomeFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UserModel.h"

#include <algorithm>

namespace hometest {
namespace {

const std::string kEarlierReply = UserReply(R"("levels":"4","coins":"80")");

class BrokenReply : public HomeFixture {
protected:
    /// A store as an earlier launch left it: progress, the account's e-mail and its cached reply.
    void SetUp() override {
        prefs().SetInt(PrefKeys::SavedLevel, 9);
        prefs().SetInt(PrefKeys::TotalCoins, 500);
        prefs().SetString(PrefKeys::UserEmail, "earlier@paver.test");
        prefs().SetString(PrefKeys::IsUserLoggedIn, kEarlierReply);
        prefs().Save();
    }
    /// One registration against this reply, on a store as SetUp leaves it. The first one is the
    /// launch's own; later ones run the registration again on the same controller.
    void Register(FakeBackend::Reply reply) {
        BrokenReply::SetUp();
        backend.Answer("/user/create/guest", std::move(reply));
        if (!started) {
            started = true;
            backend.Start();
            PointAt(backend.BaseUrl());
            ASSERT_TRUE(tw.world().LoadSceneNow(content::kHomeScene));
            tw.log().Clear(); // what the scene's build logged is not the registration's
            tw.Step();
        } else {
            tw.log().Clear();
            holder().userModel.reset();
            holder().isUserLoggedIn = false;
            home().forceUpdatePopup->SetActive(false);
            tw.engine().Spawn(home().UserAutoRegisterAsync());
        }
        ASSERT_TRUE(StepUntilIdle());
    }
    int Errors() {
        int n = 0;
        for (const eng::LogLine& line : tw.log().Lines()) {
            n += line.level == eng::LogLevel::Error ? 1 : 0;
        }
        return n;
    }
    void ExpectProgressKept() {
        eng::Preferences saved = Saved();
        EXPECT_EQ(saved.GetInt(PrefKeys::SavedLevel, 0), 9);
        EXPECT_EQ(saved.GetInt(PrefKeys::TotalCoins, 0), 500);
        EXPECT_EQ(saved.GetString(PrefKeys::UserEmail, ""), "earlier@paver.test");
        EXPECT_FALSE(tw.log().Has("Login Failed"));
        EXPECT_FALSE(holder().isUserLoggedIn); // the cached-reply load did not run
    }

    FakeBackend backend;
    bool started = false;
};

TEST_F(BrokenReply, NothingIsCachedMergedOrLoadedFromABodyWithoutARecord) {
    struct Case {
        FakeBackend::Reply reply;
        bool bodyLogged; ///< the client logs a body it could read as text
    };
    // 100,000 levels deep: refused before any walk over it, and too deep to show in the log.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::vector<Case> cases = {
        {{200, "<html><body>Bad gateway</body></html>", "text/html"}, true}, // not JSON: the call fails
        {{502, "<html>Bad gateway</html>", "text/html"}, true},
        {{200, deep}, false},
        {{200, R"({"data":{"user":)" + deep + "}}"}, false},
        {{200, R"({"message":"ok","data":"not an object"})"}, true}, // JSON, but no user model
        {{200, R"({"data":{"user":{"created_at":"yesterday"}}})"}, true},
        {{200, ""}, false}, // no record at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Register(c.reply);
        EXPECT_EQ(Errors(), 1);
        if (c.bodyLogged) {
            EXPECT_TRUE(tw.log().Has(c.reply.body));
        }
        EXPECT_FALSE(holder().userModel);
        EXPECT_FALSE(tw.log().Contains("Versions : "));
        EXPECT_FALSE(tw.log().Contains("Response: "));
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(Saved().GetString(PrefKeys::IsUserLoggedIn, ""), kEarlierReply);
        ExpectProgressKept();
    }
}

TEST_F(BrokenReply, AFailedRegistrationSaysWhyOnceAndThenLoginFailed) {
    struct Case {
        FakeBackend::Reply reply;
        std::string reason;
        bool offline = false; ///< sent to a port where nothing listens instead
    };
    const std::vector<Case> cases = {
        {{500, ""}, "500 Internal Server Error"},
        {{503, R"({"Message":"down","Error":true,"StatusCode":503})"}, "503 Service Unavailable"},
        {{}, "(Connection refused)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string base = backend.BaseUrl();
        if (c.offline) {
            base = "http://127.0.0.1:" + std::to_string(ClosedPort());
            PointAt(base);
        }
        Register(c.reply);
        std::vector<std::string> lines;
        for (const eng::LogLine& line : tw.log().Lines()) {
            if (line.level != eng::LogLevel::Error) {
                lines.push_back(line.text);
            }
        }
        ASSERT_GE(lines.size(), 2u);
        const std::string failed = "Request to " + base + "/api/user/create/guest failed: ";
        EXPECT_EQ(lines.front().rfind(failed, 0), 0u) << lines.front();
        EXPECT_NE(lines.front().find(c.reason), std::string::npos) << lines.front();
        EXPECT_EQ(lines.back(), "Login Failed");
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(failed, 0) == 0; }),
                  1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 0) << "no empty line";
        EXPECT_EQ(Saved().GetString(PrefKeys::IsUserLoggedIn, ""), kEarlierReply);
        EXPECT_TRUE(holder().isUserLoggedIn) << "the cached reply stands in";
    }
}

TEST_F(BrokenReply, AReplyWithoutAUserIsCheckedAndCachedButNotMerged) {
    for (const char* body :
         {R"({"message":"ok","version":"0.0.1"})", R"({"message":"ok","version":"0.0.1","data":{}})",
          R"({"message":"ok","version":"0.0.1","data":null})"}) {
        SCOPED_TRACE(body);
        Register({200, body});
        EXPECT_EQ(Errors(), 1);
        ASSERT_TRUE(holder().userModel);
        EXPECT_EQ(holder().userModel->version, "0.0.1");
        EXPECT_TRUE(PopupShown());
        EXPECT_TRUE(tw.log().Has(std::string("Response: ") + body));
        EXPECT_EQ(Saved().GetString(PrefKeys::IsUserLoggedIn, ""), body);
        EXPECT_EQ(Saved().GetString(PrefKeys::CurrentVersion, "none"), "none");
        ExpectProgressKept();
    }
}

} // namespace
} // namespace hometest
