/*
 * Drives the static UserService API against a loopback game server and checks three sides of each
 * call: the request the server received, the answer handed to the callback, and what ended up in
 * SaveManager. A test first puts values in the save or accounts on the server, then calls the
 * service and steps the game until the answer arrives, because replies are not delivered inside
 * the send call. The sign-in key is shared state: login stores it, later requests carry it as
 * authKey, and Logout removes it. Initialize rebuilds the in-memory account from the save, so
 * several tests call it again to stand in for a restart.
 */
#include "game/services/UserService.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/save/ServerSaveData.h"
#include "foundation/save/SnapshotKeySource.h"
#include "game/GameServerFixture.h"
#include "game/root/Context.h"
#include "game/server/NetworkHelper.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using testing_support::LoopbackGameServer;
using Mode = LoopbackGameServer::Mode;
using Fields = std::vector<std::pair<std::string, std::string>>;

// SHA-256 of "acct-9", lower-case hex.
constexpr const char* kAcct9Digest = "4559d94671eabee39c1252795b55d8e8a4b17a4a06a3b114186410135db14cc0";

// NewAnswers, Record, AwaitAnswer, Step and the server itself come from the base fixture; this
// class adds only the steps the user service tests share.
class UserServiceTest : public testing_support::GameServerFixture {
protected:
    // The base set-up runs first. Collection is then switched on so that a test expecting no
    // analytics lines proves the service sent none, rather than that collection was off.
    void SetUp() override {
        GameServerFixture::SetUp();
        sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    }

    // The table checks and the snapshot of a stage's products need this, so tests call it
    // themselves; one test leaves it out on purpose at first to get the case without tables.
    void LoadTables() { ASSERT_TRUE(Table::TableContainer::This().Initialize()); }

    // Signs in through the server, which issues "key-" + token.
    void SignIn(const std::string& token = "tok") {
        // The callback writes into this object after the send has returned, so it is held by
        // reference from the fixture and not as a local copy.
        Answers& answers = NewAnswers();
        UserService::SendLoginAPI(token, "google", Record(answers));
        ASSERT_TRUE(AwaitAnswer(answers));
        ASSERT_TRUE(answers.calls[0].has_value());
    }

    // Sends one request and steps until its answer is in. It returns nothing because the ASSERT
    // macros work only in void functions; results are read from the answers object the caller
    // passed.
    void Await(const std::function<void(UserService::Callback)>& send, Answers& answers) {
        send(Record(answers));
        ASSERT_TRUE(AwaitAnswer(answers));
        // One send must give one answer, so a callback that has run twice by now fails here. It
        // also makes calls[0] valid for the caller.
        ASSERT_EQ(answers.Count(), 1u);
    }

    // Flattens the request into name and value pairs in the order FieldNames gives, so a test can
    // compare order and content in one step.
    static Fields FieldsOf(const LoopbackGameServer::Request& request) {
        Fields fields;
        for (const std::string& name : request.FieldNames()) {
            // Text is taken as it is, since dump would add quotes; any other JSON type becomes its
            // JSON text, so a number 7 would compare as "7".
            fields.emplace_back(name, request.fields[name].is_string() ? request.fields[name].get<std::string>()
                                                                       : request.fields[name].dump());
        }
        return fields;
    }

    // Tests that use this also save STAGE001002 as the last completed stage and expect the upload
    // to equal a snapshot built from this source. The two keys must be changed together, and the
    // tables must be loaded first.
    static SnapshotKeySource StageSource() { return SnapshotKeySource::FromLoadedTables("STAGE001002"); }
};

// The cases share one account and one server, so their order matters: login comes first because
// the others expect key-tok, and deletion comes last because it removes the account they rely on.
TEST_F(UserServiceTest, EveryRequestCarriesItsFieldsInOrderAndTheServerAcceptsIt) {
    LoadTables();
    SaveManager::SetString(Const::Save::LastCompletedStageKey, "STAGE001002");
    SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001002", "donut"), 7);
    // The invite case names this account as its sender, so it must exist before the loop; the end
    // of the test expects its count to have risen to 1.
    LoopbackGameServer::Account inviter;
    inviter.authKey = "inviter-1";
    server->PutAccount(inviter);
    server->SetClockText("2026-06-15 11:30:00");
    // The snapshot carries the account key, so it is the one taken once signed in.
    const std::string snapshot = "<snapshot>";

    // One row per API call: the path, a function that starts the call with the given callback, and
    // the exact fields expected.
    struct Case {
        const char* path;
        std::function<void(UserService::Callback)> send;
        Fields fields;
    };
    const std::vector<Case> cases{
        {"User/login",
         [](auto cb) { UserService::SendLoginAPI("tok", "google", cb); },
         {{"token", "tok"}, {"tokenType", "google"}}},
        {"User/saveData",
         [](auto cb) { UserService::SendSaveDataAPI(cb); },
         {{"authKey", "key-tok"}, {"saveData", snapshot}}},
        {"User/checkSave", [](auto cb) { UserService::SendCheckSaveAPI(cb); }, {{"authKey", "key-tok"}}},
        {"User/loadData", [](auto cb) { UserService::SendLoadDataAPI(cb); }, {{"authKey", "key-tok"}}},
        {"User/receiveInvite",
         [](auto cb) { UserService::SendReceiveInviteAPI("inviter-1", cb); },
         {{"authKey", "key-tok"}, {"senderKey", "inviter-1"}, {"receiverKey", "key-tok"}}},
        {"User/getInvitedFriendsCount",
         [](auto cb) { UserService::SendGetInvitedFriendsCountAPI(cb); },
         {{"authKey", "key-tok"}}},
        {"User/setLastCompletedStage",
         [](auto cb) { UserService::SendLastCompletedStageAPI(cb); },
         {{"authKey", "key-tok"}, {"lastCompletedStage", "STAGE001002"}}},
        {"User/deleteAccount", [](auto cb) { UserService::SendDeleteAccountAPI(cb); }, {{"authKey", "key-tok"}}},
    };
    // The index is also the position of the request on the server: case 0 is the login and must
    // leave one request, case 1 the upload and must leave two.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        Answers& answers = NewAnswers();
        Await(c.send, answers);
        EXPECT_TRUE(answers.calls[0].has_value()) << "the server refused the request";
        // Exactly one new request per case, so a repeated or extra send fails here. It is an
        // ASSERT because the next line indexes the list with i.
        ASSERT_EQ(server->RequestCount(), i + 1);
        const LoopbackGameServer::Request request = server->Requests()[i];
        EXPECT_EQ(request.path, c.path);
        // The form has the single name params; the fields compared below are checked separately
        // through the request's fields.
        EXPECT_EQ(request.formNames, std::vector<std::string>{"params"});
        Fields expected = c.fields;
        // The placeholder is replaced only now, right after its own request, while the save is
        // still as it was at upload. Built before the login, the text would hold no account key
        // and would not match.
        for (auto& [name, value] : expected) {
            if (value == snapshot) {
                value = *SaveManager::GetServerSaveString(StageSource());
            }
        }
        // Comparing whole lists of pairs makes a missing, extra, renamed or swapped field fail,
        // not just a wrong value.
        EXPECT_EQ(FieldsOf(request), expected);
    }

    // What the replies carried and what the server now holds.
    EXPECT_EQ(UserService::AuthKey(), "key-tok");
    EXPECT_EQ(server->FindAccount("inviter-1")->invitedFriendsCount, 1);
    EXPECT_FALSE(server->FindAccount("key-tok").has_value()) << "deleted last";
}

// Follows one snapshot through upload, check and download, each waiting for the one before, so the
// later calls find the saved copy on the server.
TEST_F(UserServiceTest, CloudSaveRoundTripsThroughTheServer) {
    LoadTables();
    SaveManager::SetString(Const::Save::LastCompletedStageKey, "STAGE001002");
    SaveManager::SetInt(Const::Save::LaunchCount, 5);
    SignIn();
    // The server's clock is set before the upload because the check below expects this very text
    // as updatedAt.
    server->SetClockText("2026-06-15 11:30:00");

    Answers& saved = NewAnswers();
    Await([](auto cb) { UserService::SendSaveDataAPI(cb); }, saved);
    ASSERT_TRUE(saved.calls[0].has_value());
    Answers& checked = NewAnswers();
    Await([](auto cb) { UserService::SendCheckSaveAPI(cb); }, checked);
    EXPECT_EQ(checked.Reply()["updatedAt"], "2026-06-15 11:30:00");
    Answers& loaded = NewAnswers();
    Await([](auto cb) { UserService::SendLoadDataAPI(cb); }, loaded);
    // The JSON value converts to a string implicitly; nlohmann throws when it holds another type,
    // so a reply without text fails the test here.
    const std::string text = loaded.Reply()["saveData"];
    EXPECT_EQ(text, *SaveManager::GetServerSaveString(StageSource()));
    // Equal text alone would not show that the snapshot can be read back, so it is also parsed,
    // with the same key source that built it.
    std::optional<SaveManager::ServerSaveData> parsed = SaveManager::ParseServerSaveString(text, StageSource());
    ASSERT_TRUE(parsed.has_value());
}

TEST_F(UserServiceTest, NoSnapshotWithoutAKnownRunningStageSendsNothingAndAnswersNull) {
    // No tables: the running stage's products are unknown, and a poorer snapshot must not replace the cloud copy.
    SaveManager::SetString(Const::Save::LastCompletedStageKey, "STAGE001002");
    // Capture starts before the call, so an error logged during the send itself is seen too.
    engine::LogCapture capture;
    Answers& answers = NewAnswers();
    UserService::SendSaveDataAPI(Record(answers));
    // The failure is known without the network, yet the callback must not run inside the call: a
    // caller may rely on its answer coming later.
    EXPECT_EQ(answers.Count(), 0u);
    // No request is on its way, so a few frames are enough to deliver the null answer.
    Step(3);
    EXPECT_TRUE(answers.GotNull());
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no cloud snapshot to upload"));

    // A provider installed by the stage manager is used instead.
    LoadTables();
    // The provider names STAGE001001 while the save still says STAGE001002, so the comparison
    // below can tell which of the two was used.
    UserService::SetSnapshotKeySourceProvider([] { return SnapshotKeySource::FromLoadedTables("STAGE001001"); });
    Answers& sent = NewAnswers();
    // Nobody has signed in here, so the test looks at the text that was sent and not at whether
    // the server accepted it.
    Await([](auto cb) { UserService::SendSaveDataAPI(cb); }, sent);
    ASSERT_EQ(server->RequestCount(), 1u);
    EXPECT_EQ(server->Requests()[0].fields["saveData"],
              *SaveManager::GetServerSaveString(SnapshotKeySource::FromLoadedTables("STAGE001001")));
}

// A good login must set the key both in memory and in the save; each bad reply after it must leave
// both copies alone.
TEST_F(UserServiceTest, LoginStoresTheKeyOnlyFromAProperReply) {
    engine::LogCapture capture;
    SignIn("tok");
    EXPECT_EQ(UserService::AuthKey(), "key-tok");
    EXPECT_EQ(SaveManager::GetString(Const::Save::AuthKey, ""), "key-tok");
    EXPECT_FALSE(UserService::IsGuest());
    // The capture has been open since before the sign-in, so the lines logged while the reply was
    // handled are searched as well.
    for (const engine::LogLine& line : capture.Lines()) {
        EXPECT_EQ(line.message.find("key-tok"), std::string::npos)
            << "the account key reached the log: " << line.message;
    }

    struct Case {
        const char* name;
        const char* reply; // null: status 1
    };
    // The last three replies report status 0, so the status alone is not enough: the key must be
    // present, be text and not be empty.
    const Case failures[] = {
        {"status 1", nullptr},
        {"no authKey", R"({"result":{"status":0}})"},
        {"empty authKey", R"({"result":{"status":0},"authKey":""})"},
        {"authKey not text", R"({"result":{"status":0},"authKey":42})"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        if (c.reply == nullptr) {
            server->SetMode(Mode::StatusOne);
        } else {
            server->SetCannedReply(c.reply);
        }
        // The token differs from the first sign-in, so a login wrongly taken as good could not
        // pass by storing the same key again.
        Answers& answers = NewAnswers();
        Await([](auto cb) { UserService::SendLoginAPI("other", "google", cb); }, answers);
        EXPECT_TRUE(answers.GotNull());
        EXPECT_EQ(UserService::AuthKey(), "key-tok") << "a failed sign-in keeps the account";
        EXPECT_EQ(SaveManager::GetString(Const::Save::AuthKey, ""), "key-tok");
    }
}

// The count arrives as a JSON number that may be fractional, huge or negative, and must end as a
// 32-bit integer of zero or more.
TEST_F(UserServiceTest, InvitedFriendsCountIsTruncatedAndHeldInRange) {
    SignIn();
    struct Case {
        const char* name;
        std::string reply;
        bool success;
        std::int32_t count;
    };
    // Worked values: 3.9 loses its fraction and gives 3, 1e12 is held at 2147483647, and -2.5 is
    // raised to 0. Text and a missing count are refused, and their expected 0 is what the negative
    // case left behind.
    const std::vector<Case> cases{
        {"3.9", R"({"result":{"status":0},"count":3.9})", true, 3},
        {"whole", R"({"result":{"status":0},"count":12})", true, 12},
        {"beyond int", R"({"result":{"status":0},"count":1e12})", true, std::numeric_limits<std::int32_t>::max()},
        {"negative", R"({"result":{"status":0},"count":-2.5})", true, 0},
        {"text", R"({"result":{"status":0},"count":"many"})", false, 0},
        {"missing", R"({"result":{"status":0}})", false, 0},
    };
    // Cases run in order: a refused reply leaves the count of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetCannedReply(c.reply);
        Answers& answers = NewAnswers();
        Await([](auto cb) { UserService::SendGetInvitedFriendsCountAPI(cb); }, answers);
        EXPECT_EQ(answers.calls[0].has_value(), c.success);
        EXPECT_EQ(UserService::InvitedFriendsCount(), c.count);
        // The default of -1 is outside the allowed range, so a count that was never saved cannot
        // pass for a stored 0.
        EXPECT_EQ(SaveManager::GetInt(Const::Save::InvitedFriendsCount, -1), c.count);
    }
    // Through the protocol itself.
    server->SetMode(Mode::Protocol);
    LoopbackGameServer::Account account = *server->FindAccount("key-tok");
    // The count stands at 0 after the cases above, so reading 3 afterwards shows that the server's
    // 3.9 was fetched and truncated.
    account.invitedFriendsCount = 3.9;
    server->PutAccount(account);
    Answers& answers = NewAnswers();
    Await([](auto cb) { UserService::SendGetInvitedFriendsCountAPI(cb); }, answers);
    EXPECT_EQ(UserService::InvitedFriendsCount(), 3);
}

// Having no key does not stop a request on the client: the field is sent with empty text, and the
// refusal comes back as a null answer.
TEST_F(UserServiceTest, AGuestStillSendsWithAnEmptyKey) {
    ASSERT_TRUE(UserService::IsGuest());
    Answers& answers = NewAnswers();
    Await([](auto cb) { UserService::SendCheckSaveAPI(cb); }, answers);
    EXPECT_TRUE(answers.GotNull()) << "the server knows no such account";
    EXPECT_EQ(FieldsOf(server->Requests().at(0)), (Fields{{"authKey", ""}}));
}

// Initialize works in two stages: it takes the saved values at once, then reports the stage and
// refreshes the count through the server.
TEST_F(UserServiceTest, InitializeReadsTheAccountAndReportsItWhenOnline) {
    SaveManager::SetString(Const::Save::AuthKey, "acct-9");
    SaveManager::SetInt(Const::Save::InvitedFriendsCount, 4);
    SaveManager::SetString(Const::Save::UnlockedCustomers, "special002_special001");
    SaveManager::SetString(Const::Save::LastCompletedStageKey, "STAGE001003");
    LoopbackGameServer::Account account;
    account.authKey = "acct-9";
    // The server holds 6 and the save 4, so the test can tell the value read at start from the one
    // fetched later.
    account.invitedFriendsCount = 6;
    server->PutAccount(account);

    UserService::Initialize();
    // No frame has been stepped yet, so these values can only have come from the save.
    EXPECT_EQ(UserService::AuthKey(), "acct-9");
    EXPECT_EQ(UserService::InvitedFriendsCount(), 4);
    EXPECT_EQ(UserService::UnlockedCustomerList(), (std::vector<std::string>{"special002", "special001"}));

    // Both conditions are needed: the count may reach 6 before the other request has arrived, and
    // the checks below look at both.
    ASSERT_TRUE(StepUntilReal([&] { return UserService::InvitedFriendsCount() == 6 && server->RequestCount() == 2; }));
    std::vector<std::string> paths;
    for (const auto& request : server->Requests()) {
        paths.push_back(request.path);
        if (request.path == "User/setLastCompletedStage") {
            EXPECT_EQ(FieldsOf(request), (Fields{{"authKey", "acct-9"}, {"lastCompletedStage", "STAGE001003"}}));
        }
    }
    // The order in which the two requests arrive is not part of what is tested, so the paths are
    // sorted before comparing.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"User/getInvitedFriendsCount", "User/setLastCompletedStage"}));

    // Analytics and attribution see a digest of the key, never the key.
    EXPECT_EQ(UserService::AnalyticsAuthKey(), kAcct9Digest);
    const nlohmann::json property = nlohmann::json::parse(sdk::Analytics::SentLines().at(0));
    EXPECT_EQ(property["name"], "td_authKey");
    EXPECT_EQ(property["value"], kAcct9Digest);
    ASSERT_EQ(sdk::Attribution::SentLines().size(), 1u);
    // Every line is searched, not just the one parsed above, so the raw key cannot slip out in
    // another event.
    for (const std::string& line : sdk::Analytics::SentLines()) {
        EXPECT_EQ(line.find("acct-9"), std::string::npos) << line;
    }
    for (const std::string& line : sdk::Attribution::SentLines()) {
        EXPECT_EQ(line.find("acct-9"), std::string::npos) << line;
    }
}

// Two quiet cases in one test: first no account while online, then an account while offline. The
// counts at the end cover both.
TEST_F(UserServiceTest, InitializeStaysQuietForAGuestAndOffline) {
    SaveManager::SetString(Const::Save::UnlockedCustomers, "");
    UserService::Initialize();
    EXPECT_TRUE(UserService::UnlockedCustomerList().empty()) << "an empty text is no customer, not one empty key";

    SaveManager::SetString(Const::Save::AuthKey, "acct-9");
    // The settings are copied, changed in one field and put back, so the fixture's other values
    // stay in force.
    GameServerSettings offline = NetworkHelper::Settings();
    offline.forceOffline = true;
    NetworkHelper::SetSettings(offline);
    UserService::Initialize();
    // Ten frames give a delayed request or report time to show up before the test claims there was
    // none.
    Step(10);
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_TRUE(sdk::Analytics::SentLines().empty());
    EXPECT_TRUE(sdk::Attribution::SentLines().empty());
    // Being offline stops the reports, not the reading of the account.
    EXPECT_EQ(UserService::AuthKey(), "acct-9");
}

// Splitting this text at the underscore gives special001, an empty piece, special003 and a last
// empty piece. The two names are kept in order, and the empty ones are dropped with a warning.
TEST_F(UserServiceTest, StoredCustomerListSkipsEmptyPieces) {
    SaveManager::SetString(Const::Save::UnlockedCustomers, "special001__special003_");
    engine::LogCapture capture;
    UserService::Initialize();
    EXPECT_EQ(UserService::UnlockedCustomerList(), (std::vector<std::string>{"special001", "special003"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "empty special customer key"));
}

// Logging out clears what belongs to the sign-in, while the customers and the friends count stay
// with the player.
TEST_F(UserServiceTest, LogoutForgetsOnlyTheAccount) {
    SaveManager::SetString(Const::Save::AuthKey, "acct-9");
    SaveManager::SetInt(Const::Save::InvitedFriendsCount, 2);
    SaveManager::SetString(Const::Save::UnlockedCustomers, "special001");
    // Offline mode keeps Initialize from fetching a count, so the 2 checked at the end is the
    // saved one.
    GameServerSettings offline = NetworkHelper::Settings();
    offline.forceOffline = true;
    NetworkHelper::SetSettings(offline);
    UserService::Initialize();
    ASSERT_FALSE(UserService::IsGuest());
    UserService::Logout();
    EXPECT_TRUE(UserService::IsGuest());
    // The entry must be gone from the save, not merely blank.
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::AuthKey));
    EXPECT_EQ(UserService::UnlockedCustomerList(), std::vector<std::string>{"special001"});
    EXPECT_EQ(UserService::InvitedFriendsCount(), 2);
    EXPECT_EQ(UserService::AnalyticsAuthKey(), "");
}

// Four calls, two accepted: the unknown name and the second special003 are refused with an error,
// and neither changes the list or calls the listener.
TEST_F(UserServiceTest, UnlockCustomerChecksTheTableAndTheListThenStoresAndTells) {
    LoadTables();
    int told = 0;
    UserService::OnUnlockedCustomer().Add([&] { ++told; });
    engine::LogCapture capture;

    UserService::UnlockCustomer("nobody");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "can not found special customer key : nobody"));
    UserService::UnlockCustomer("special003");
    UserService::UnlockCustomer("special001");
    UserService::UnlockCustomer("special003");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "duplicate special customer key : special003"));

    EXPECT_EQ(told, 2);
    // The text keeps the order of unlocking, special003 before special001, not the order of the
    // names.
    EXPECT_EQ(SaveManager::GetString(Const::Save::UnlockedCustomers, ""), "special003_special001");
    // Reading the save again must replace the list in memory; adding to it would show each
    // customer twice.
    UserService::Initialize();
    EXPECT_EQ(UserService::UnlockedCustomerList(), (std::vector<std::string>{"special003", "special001"}));

    // No flag has been saved for this customer, so an unlocked customer counts as active by
    // default.
    EXPECT_TRUE(UserService::ActiveReceiveNoti("special003"));
    EXPECT_FALSE(UserService::ActiveReceiveNoti("special002")) << "not unlocked";
    EXPECT_TRUE(UserService::HasUnlockNoti());
    // Both unlocked customers are switched off before HasUnlockNoti is expected to be false. The
    // flags are picked up without another Initialize.
    SaveManager::SetBool(Const::Save::GetActiveNotiKey("special003"), false);
    SaveManager::SetBool(Const::Save::GetActiveNotiKey("special001"), false);
    EXPECT_FALSE(UserService::ActiveReceiveNoti("special003"));
    EXPECT_FALSE(UserService::HasUnlockNoti());
}

// A customer granted before the account was read (an early reward) must join the stored list: replacing it
// would take every owned customer from the player.
TEST_F(UserServiceTest, AnUnlockBeforeInitializeAddsToTheStoredList) {
    LoadTables();
    SaveManager::SetString(Const::Save::UnlockedCustomers, "special001_special002");
    // Initialize has not run in this test, so the unlock itself must take in the saved list before
    // adding to it.
    UserService::UnlockCustomer("special003");
    EXPECT_EQ(SaveManager::GetString(Const::Save::UnlockedCustomers, ""), "special001_special002_special003");
    // This one came from the save and not from a call here, so it shows that the duplicate check
    // covers stored customers too.
    UserService::UnlockCustomer("special001");
    EXPECT_EQ(UserService::UnlockedCustomerList(),
              (std::vector<std::string>{"special001", "special002", "special003"}));
}

TEST_F(UserServiceTest, ACustomerKeyHoldingTheSeparatorIsRefusedSoTheListSurvivesARestart) {
    Dataset::SpecialCustomerInfoGameData good;
    good.key = "special001";
    Dataset::SpecialCustomerInfoGameData bad;
    bad.key = "bad_key";
    // The table is given just these two rows. Since bad_key is among them, it passes the table
    // check and can only be refused for its underscore.
    Dataset::SpecialCustomerInfoGameData::LoadData(std::vector{good, bad});
    engine::LogCapture capture;
    UserService::UnlockCustomer("special001");
    UserService::UnlockCustomer("bad_key");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot be stored : bad_key"));
    // Stored as it is, bad_key would come back from this reload as the two names bad and key.
    UserService::Initialize();
    EXPECT_EQ(UserService::UnlockedCustomerList(), std::vector<std::string>{"special001"});
}

// Guards the real table data: a new row with an underscore in its key could not be unlocked, and
// this test points to it by name.
TEST_F(UserServiceTest, ShippedSpecialCustomerKeysHoldNoSeparator) {
    LoadTables();
    // Without rows the loop below would pass without checking anything.
    ASSERT_FALSE(Dataset::SpecialCustomerInfoGameData::All().empty());
    for (const auto& row : Dataset::SpecialCustomerInfoGameData::All()) {
        EXPECT_EQ(row.key.find('_'), std::string::npos) << row.key << " would split in the stored list";
    }
}

// The test does not call UserService::Initialize; loading the main scene has to do it, and the
// saved key and customer show that it happened.
TEST_F(UserServiceTest, TheContextInitialisesTheAccountFirst) {
    SaveManager::SetString(Const::Save::AuthKey, "acct-9");
    SaveManager::SetString(Const::Save::UnlockedCustomers, "special004");
    LoadMain();
    ASSERT_NE(Core::Context::Instance(), nullptr);
    EXPECT_EQ(UserService::AuthKey(), "acct-9");
    EXPECT_EQ(UserService::UnlockedCustomerList(), std::vector<std::string>{"special004"});
}

} // namespace
