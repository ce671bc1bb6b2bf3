// Reading reply bodies into the game's records: key matching, absent values, types, date-times.
#include "Scripts/ApiManager/ApiMessage.h"
#include "Scripts/ApiManager/ErrorResponse.h"
#include "Scripts/UserModel.h"

#include <gtest/gtest.h>

using CorvelClient::ApiMessage;
using CorvelClient::ErrorResponse;
using namespace std::chrono;

namespace {

// Holds every kind of value the records read, and also keys that the reader has to pass over:
// device_name and the nested extra object.
const char* kRegistration = R"({
  "message": "Guest login successful", "error": false, "statusCode": 200, "version": "1.2",
  "data": { "user": {
    "id": 17, "name": "Guest", "email": "ab12@guest.paver.invalid", "scores": "0", "levels": "9",
    "coins": "-5", "lives": "3", "shuffle_tokens": "2", "slowdown_tokens": "1", "unlimited_lives": "1",
    "car_data": "6", "world_data": "10", "created_at": "2024-05-01T12:30:45.250Z",
    "updated_at": "2024-05-02T00:00:00+02:00", "fcm_token": "", "mobile_id": "device-1",
    "total_game_played": "4", "device_name": "undeclared", "extra": {"nested": [1, 2]} } } })";

TEST(UserRecords, ReadAWholeRegistrationReply) {
    std::optional<UserModel> model = UserModel::Parse(kRegistration);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->message, "Guest login successful");
    EXPECT_FALSE(model->error);
    EXPECT_EQ(model->statusCode, 200);
    EXPECT_EQ(model->version, "1.2");
    ASSERT_TRUE(model->data && model->data->user);
    const User& u = *model->data->user;
    EXPECT_EQ(u.id, 17);
    EXPECT_EQ(u.email, "ab12@guest.paver.invalid");
    EXPECT_EQ(u.levels, "9");
    EXPECT_EQ(u.coins, "-5");
    EXPECT_EQ(u.unlimited_lives, "1");
    EXPECT_EQ(u.car_data, "6");
    EXPECT_EQ(u.world_data, "10");
    EXPECT_EQ(u.fcm_token, "");
    EXPECT_EQ(u.mobile_id, "device-1");
    EXPECT_EQ(u.total_game_played, "4");
    // The fraction .250 must survive as 250 ms.
    EXPECT_EQ(u.created_at, sys_days(2024y / May / 1) + 12h + 30min + 45s + 250ms);
    // Midnight on May 2 at +02:00 is 22:00 on May 1 in UTC, so the offset moves the date back a
    // day.
    EXPECT_EQ(u.updated_at, sys_days(2024y / May / 1) + 22h);
}

// Covers upper, lower and mixed case, at the top level and inside the nested objects.
TEST(UserRecords, KeysInOtherLetterCasesFillTheProperty) {
    auto model = UserModel::Parse(
        R"({"MESSAGE":"m","Error":true,"statuscode":404,"Data":{"USER":{"Email":"e","ID":3}}})");
    ASSERT_TRUE(model && model->data && model->data->user);
    EXPECT_EQ(model->message, "m");
    EXPECT_TRUE(model->error);
    EXPECT_EQ(model->statusCode, 404);
    EXPECT_EQ(model->data->user->email, "e");
    EXPECT_EQ(model->data->user->id, 3);
}

// The property is spelled Message, so that key supplies the value even though message would also
// match without regard to case.
TEST(UserRecords, AnExactKeyWinsOverOneInAnotherCase) {
    auto message = ApiMessage::Parse(R"({"message":"lower","Message":"exact"})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Message, "exact");
}

// An empty user object still yields a User. Text fields are left without a value, which differs
// from the empty string that fcm_token has in the full reply.
TEST(UserRecords, AbsentKeysLeaveNoneFalseZeroAndTheZeroDateTime) {
    auto model = UserModel::Parse(R"({"data":{"user":{}}})");
    ASSERT_TRUE(model && model->data && model->data->user);
    EXPECT_FALSE(model->message);
    EXPECT_FALSE(model->version);
    EXPECT_FALSE(model->error);
    EXPECT_EQ(model->statusCode, 0);
    const User& u = *model->data->user;
    EXPECT_EQ(u.id, 0);
    EXPECT_FALSE(u.email);
    EXPECT_FALSE(u.levels);
    EXPECT_EQ(u.created_at, eng::DateTime{});
}

TEST(UserRecords, MissingOrNullDataAndUserReadAsNone) {
    for (const char* body :
         {R"({"version":"1"})", R"({"data":null})", R"({"data":{}})", R"({"data":{"user":null}})"}) {
        SCOPED_TRACE(body);
        auto model = UserModel::Parse(body);
        ASSERT_TRUE(model);
        // Data may itself be absent or be there without a user; callers have to test both before
        // they reach for the user, as this expression does.
        EXPECT_FALSE(model->data && model->data->user);
    }
    // A null data leaves data itself unset, rather than a data record with no user.
    EXPECT_FALSE(UserModel::Parse(R"({"data":null})")->data);
}

// Empty text, white space alone and a JSON null give an empty optional and do not throw, so
// callers can tell "no record" from a broken body.
TEST(UserRecords, AnEmptyBodyIsNoRecord) {
    for (const char* body : {"", "   \r\n\t", "null"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(UserModel::Parse(body));
        EXPECT_FALSE(ApiMessage::Parse(body));
        EXPECT_FALSE(ErrorResponse::Parse(body));
    }
}

// Some of these are valid JSON, such as [1,2] and 42, but a record has to be an object. The last
// one starts with a complete object and fails because of the text after it.
TEST(UserRecords, BodiesThatAreNotAJsonObjectFailTheRead) {
    for (const char* body : {"<html><body>502 Bad Gateway</body></html>", "{\"message\":", "[1,2]",
                             "\"text\"", "42", "{} trailing"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(UserModel::Parse(body), eng::JsonReadError);
        EXPECT_THROW(ApiMessage::Parse(body), eng::JsonReadError);
        EXPECT_THROW(ErrorResponse::Parse(body), eng::JsonReadError);
    }
}

TEST(UserRecords, NestingDeeperThanTheLimitFailsTheReadLikeABodyThatIsNotJson) {
    // Builds a body with exactly depth levels, the outer object being the first. Odd steps open an
    // array and even steps an object, so nested(3) gives {"data":[{"k":1}]}. The closing loop runs
    // backwards to match the brackets.
    auto nested = [](int depth, const std::string& inner = "1") {
        std::string body = "{\"data\":";
        for (int i = 1; i < depth; ++i) {
            body += i % 2 ? "[" : "{\"k\":";
        }
        body += inner;
        for (int i = depth - 1; i >= 1; --i) {
            body += i % 2 ? "]" : "}";
        }
        return body + "}";
    };
    constexpr int kLimit = eng::JsonRecord::kMaxDepth;
    // The first body is a single level too deep and pins the boundary; the second is far beyond it
    // and must end in the same exception rather than exhaust the stack.
    for (const std::string& body : {nested(kLimit + 1), nested(100'000)}) {
        // Traces the size, since the text of the deepest body would flood the output.
        SCOPED_TRACE(body.size());
        EXPECT_FALSE(eng::JsonRecord::WithinDepthLimit(body));
        EXPECT_THROW(UserModel::Parse(body), eng::JsonReadError);
        EXPECT_THROW(ApiMessage::Parse(body), eng::JsonReadError);
        EXPECT_THROW(ErrorResponse::Parse(body), eng::JsonReadError);
    }
    // At the limit a body is read; brackets inside strings, escaped quotes included, are text.
    const std::string brackets = "\"\\\"" + std::string(200, '[') + "\"";
    // With the structure already at the limit, counting even one bracket from inside the string
    // would push the second body over it. The escaped quote comes before the brackets, so taking
    // it for the end of the string would expose them.
    for (const std::string& body : {nested(kLimit), nested(kLimit, brackets)}) {
        SCOPED_TRACE(body);
        EXPECT_TRUE(eng::JsonRecord::WithinDepthLimit(body));
        EXPECT_NO_THROW(ApiMessage::Parse(body));
    }
}

TEST(UserRecords, ValuesOfTheWrongTypeFailTheRead) {
    const std::vector<const char*> bodies = {
        R"({"data":{"user":{"created_at":"not a date"}}})",
        R"({"data":{"user":{"updated_at":20240501}}})",
        R"({"data":{"user":{"email":{"a":1}}}})",
        R"({"data":{"user":{"levels":[1]}}})",
        R"({"data":{"user":{"id":"seven"}}})",
        R"({"data":{"user":{"id":2147483648}}})",
        R"({"data":{"user":{"id":1.5}}})",
        R"({"data":"text"})",
        R"({"data":{"user":[]}})",
        R"({"statusCode":"abc"})",
        R"({"statusCode":null})",
        R"({"error":"yes"})",
        R"({"error":1})",
        R"({"message":["x"]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_THROW(UserModel::Parse(body), eng::JsonReadError);
    }
}

// The counterpart of the refused values: "201" becomes a number, "TRUE" a bool in any letter case
// shown here, and the numbers 5 and 12 become text. The id is the lowest 32-bit value and must
// still fit.
TEST(UserRecords, ValuesThatConvertAreAccepted) {
    auto model = UserModel::Parse(
        R"({"statusCode":"201","error":"TRUE","message":5,"data":{"user":{"id":-2147483648,"levels":12,"coins":null}}})");
    ASSERT_TRUE(model && model->data && model->data->user);
    EXPECT_EQ(model->statusCode, 201);
    EXPECT_TRUE(model->error);
    EXPECT_EQ(model->message, "5");
    EXPECT_EQ(model->data->user->id, INT32_MIN);
    EXPECT_EQ(model->data->user->levels, "12");
    EXPECT_FALSE(model->data->user->coins);
}

// Text without an offset is taken as UTC. An offset is subtracted: 12:30:45+02:00 gives 10:30:45,
// and 00:15 at -0130 gives 01:45. Of the fraction .1234567 six digits are kept and the seventh is
// dropped, not rounded up.
TEST(DateTimes, IsoFormsAreParsedToUtc) {
    struct Case {
        const char* text;
        eng::DateTime expected;
    };
    const sys_days may1 = sys_days(2024y / May / 1);
    const std::vector<Case> cases = {
        {"2024-05-01", may1},
        {"2024-05-01T12:30", may1 + 12h + 30min},
        {"2024-05-01T12:30:45Z", may1 + 12h + 30min + 45s},
        {"2024-05-01 12:30:45", may1 + 12h + 30min + 45s},
        {"2024-05-01T12:30:45.5Z", may1 + 12h + 30min + 45s + 500ms},
        {"2024-05-01T12:30:45.1234567Z", may1 + 12h + 30min + 45s + 123456us},
        {"2024-05-01T12:30:45+02:00", may1 + 10h + 30min + 45s},
        {"2024-05-01T00:15:00-0130", may1 + 1h + 45min},
        {"2024-02-29T00:00:00Z", sys_days(2024y / February / 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::JsonRecord::ParseDateTime(c.text), c.expected);
    }
}

// The ranges follow the calendar and the clock: 2023 has no February 29, and hour 24 is refused
// even as 24:00:00. A dot needs digits after it, and the year needs four.
TEST(DateTimes, TextThatIsNoDateFails) {
    for (const char* text : {"", "yesterday", "2024-13-01", "2023-02-29", "2024-05-01T24:00:00",
                             "2024-05-01T12:60", "2024-05-01T12:30:45.Z", "2024-05-01T12:30:45+25:00",
                             "2024-05-01T12:30:45 junk", "24-05-01", "2024/05/01"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(eng::JsonRecord::ParseDateTime(text), eng::JsonReadError);
    }
}

} // namespace
