// The version check: an exact text comparison of the installed version with the reply's.
#include "HomeFixture.h"

#include "Scripts/UserModel.h"

#include <optional>

namespace hometest {
namespace {

class VersionCheck : public HomeFixture {
protected:
    // The version is set before the launch, and the log is cleared after it so that only the
    // check's own lines are counted.
    void SetUp() override {
        tw.engine().device().SetAppVersion("1.2");
        LaunchHome(); // offline: no record, popup hidden
        tw.log().Clear();
    }
    // Puts the served version straight into the shared user model, where the check reads it, so no
    // request is needed.
    void Check(const std::optional<std::string>& served) {
        UserModel model;
        model.version = served;
        holder().userModel = model;
        home().CheckForUpdate();
    }
};

TEST_F(VersionCheck, OnlyTheSameTextCountsAsUpToDate) {
    struct Case {
        std::optional<std::string> served;
        bool popup;
        const char* firstLine;
    };
    // Order plays no part: the older 1.1 raises the popup just as 1.3 does, and so does a trailing
    // space. A missing version is logged like an empty one, and neither matches.
    const std::vector<Case> cases = {
        {"1.2", false, "Versions : 1.2 & 1.2"},    {"1.2.0", true, "Versions : 1.2 & 1.2.0"},
        {"1.1", true, "Versions : 1.2 & 1.1"},     {"1.3", true, "Versions : 1.2 & 1.3"},
        {std::nullopt, true, "Versions : 1.2 & "}, {"", true, "Versions : 1.2 & "},
        {"1.2 ", true, "Versions : 1.2 & 1.2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        home().forceUpdatePopup->SetActive(!c.popup); // the check must move it either way
        tw.log().Clear();
        Check(c.served);
        EXPECT_EQ(PopupShown(), c.popup);
        const auto lines = tw.log().Lines();
        // Guards the two index reads below and shows that a check logs exactly one comparison and
        // one verdict.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.firstLine);
        EXPECT_EQ(lines[1].text, c.popup ? "New update available" : "Game uptodate");
    }
}

} // namespace
} // namespace hometest
