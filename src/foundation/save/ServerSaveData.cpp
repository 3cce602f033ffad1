/*
 * Gathers chosen keys of the preference store into three lists by kind, turns them into Base64
 * text, and reverses the process for a restore. ForEachKey is the one description of which keys
 * belong and of what kind: Save walks it to collect values, and Validate walks it to learn what
 * may come back. FromBase64 only decodes, so its result must pass Validate before use; Load does
 * this itself on a copy, then writes and flushes.
 */
#include "foundation/save/ServerSaveData.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/text/TextEncoding.h"
#include "foundation/save/Const.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "foundation/save/SnapshotKeySource.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace {

using Prefs = Utils::PlayerPrefsUtil;

// The pay types of a gacha draw, in the order the snapshot carries them.
constexpr std::string_view GachaPayTypeNames[] = {"Ads", "Currency", "Ticket"};

// Today's continuous-attendance flag is keyed by a date text; flags of other days are of the same family.
constexpr std::string_view IsContinuousSuffix = "_IsContinuous";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

const engine::FieldList<SaveManager::ServerSaveData>& SaveManager::ServerSaveData::Fields() {
    // The list is built on the first call and shared afterwards. The names are the JSON field
    // names, so changing one stops snapshots already uploaded from matching.
    static const auto list = engine::FieldList<ServerSaveData>()
                                 .Add("integerDataList", &ServerSaveData::integerDataList)
                                 .Add("floatDataList", &ServerSaveData::floatDataList)
                                 .Add("stringDataList", &ServerSaveData::stringDataList);
    return list;
}

// Calls the visitor once per listed key, before returning, whether or not the store holds the key.
// A key can be visited more than once, so visitors must cope with repeats. A key added here for
// both scopes is captured and accepted on restore; one added only under Snapshot would be dropped
// by Validate.
void SaveManager::ServerSaveData::ForEachKey(const SnapshotKeySource& source, Scope scope,
                                             const std::function<void(Kind, const std::string&)>& visit) {
    using Save = Const::Save;
    const auto ints = [&visit](const std::string& key) { visit(Kind::Int, key); };
    const auto floats = [&visit](const std::string& key) { visit(Kind::Float, key); };
    const auto texts = [&visit](const std::string& key) { visit(Kind::Text, key); };

    // Fixed keys, in the order the snapshot has always listed them: the order is part of its text.
    ints(Const::AdsFreePackageKey);
    // The common gacha's daily advertisement draws; the store rows below may list the same key again.
    ints(Save::GetStoreBuyCountKey(Const::CommonGacha));
    ints(Save::FirstLaunch);
    ints(Save::LaunchCount);
    texts(Save::AuthKey);
    for (const char* key : {Save::Items, Save::Currencies, Save::Equipments, Save::Uniforms, Save::EquippedUniforms,
                            Save::LastCompletedStageKey, Save::LastLoggedoutDate, Save::UnlockedCustomers}) {
        texts(key);
    }
    ints(Save::IsCompletedLastPlayableStage);
    ints(Save::IsAcceptedInvite);
    texts(Save::Invitor);
    ints(Save::InvitedFriendsCount);
    for (const char* key : {Save::WanderingStore::ItemDatas, Save::WanderingStore::LastRefreshDate,
                            Save::WanderingStore::LastRefreshButtonDate, Save::InGame::CoinAmount,
                            Save::InGame::UpgradeIndexList, Save::InGame::PromotionKey}) {
        texts(key);
    }

    // The running stage's promotion end and product levels; a restore accepts those of every stage,
    // as the snapshot may have been taken on another one.
    if (scope == Scope::Snapshot) {
        // Save can be called without the running-stage check that GetServerSaveString makes, and
        // an empty stage key would then produce a key that belongs to no stage.
        if (!source.runningStageKey.empty()) {
            texts(Save::InGame::GetPromotionEndDateKey(source.runningStageKey));
        }
        for (const SnapshotKeySource::Stage& stage : source.stages) {
            // The empty test keeps a row without a key from matching an empty running stage. Only
            // the first matching row is used, and a running stage with no row contributes no
            // product levels.
            if (!stage.key.empty() && stage.key == source.runningStageKey) {
                for (const std::string& product : stage.productKeys) {
                    ints(Save::InGame::GetProductLevelKey(stage.key, product));
                }
                break;
            }
        }
    } else {
        // Accepts the running stage's promotion end even when the stage table has no row for it.
        // Its product levels still need a row.
        if (!source.runningStageKey.empty()) {
            texts(Save::InGame::GetPromotionEndDateKey(source.runningStageKey));
        }
        for (const SnapshotKeySource::Stage& stage : source.stages) {
            if (stage.key.empty()) {
                continue;
            }
            texts(Save::InGame::GetPromotionEndDateKey(stage.key));
            for (const std::string& product : stage.productKeys) {
                ints(Save::InGame::GetProductLevelKey(stage.key, product));
            }
        }
    }

    // Buff timers, in the enumeration's value order.
    for (const auto& entry : engine::EnumEntries<CoolTimeType>()) {
        // Lists the timers as earnCoinDouble, earnCoinFiveRate, shareCharacterStat, coinBooster. A
        // new enumerator joins the snapshot without a change here.
        floats(Save::InGame::GetCoolTimeKey(entry.value));
    }

    // Store items.
    for (const SnapshotKeySource::Store& store : source.stores) {
        // Each item gives two keys, and a gacha item three more, one per pay type. Two items
        // therefore make 4 keys in an ordinary store and 2 * (2 + 3) = 10 in a gacha store.
        for (const SnapshotKeySource::StoreItem& item : store.items) {
            ints(Save::GetStoreBuyCountKey(item.key));
            ints(Const::Analytics::GetStoreBuyItemKey(item.key, item.costTypeName, item.costId));
            if (store.isGacha) {
                for (const std::string_view payType : GachaPayTypeNames) {
                    ints(Const::Analytics::GetStoreBuyGachaKey(item.key, payType, item.costId));
                }
            }
        }
    }

    // Invite rewards.
    for (const std::string& key : source.inviteFriendKeys) {
        ints(Save::GetReceiveInviteFriendKey(key));
    }

    // Events.
    for (const SnapshotKeySource::Event& event : source.events) {
        ints(Save::Event::GetCurrencyUseAmountKey(event.key));
        ints(Save::Event::GetEventPassLevelKey(event.key));
        ints(Save::Event::GetMaxKey(event.key));
        // This counter is keyed by the event's attendance key, unlike the three above, which use
        // the event's own key.
        ints(Save::Event::GetContinuousKey(event.attendanceKey));
        for (const std::string& storeKey : event.storeKeys) {
            ints(Save::Event::GetEventStoreBuyCountKey(storeKey));
        }
        for (const SnapshotKeySource::EventLevel& level : event.levels) {
            for (const std::string& exchangeKey : level.exchangeKeys) {
                ints(Save::Event::GetReceiveExchangeKey(level.key, exchangeKey));
            }
        }
    }

    // Today's continuous-attendance flag only; a restore takes any day's (see Validate).
    if (scope == Scope::Snapshot) {
        ints(Save::Event::GetIsContinuousKey());
    }

    // Attendance boards available now; a restore takes every board's, as availability has moved on since.
    for (const SnapshotKeySource::AttendanceBoard& board : source.attendanceBoards) {
        if (scope == Scope::Snapshot && !board.isAvailable) {
            continue;
        }
        // The same key builder serves events above, so a board and an event with equal keys share
        // one stored value and list it twice.
        ints(Save::Event::GetMaxKey(board.key));
        for (const std::string& item : board.itemKeys) {
            ints(Save::Event::GetReceiveAttendanceKey(item));
        }
    }

    // Stored as an int, so the text read carries "" and a restore writes "": the key's presence is all that
    // unlocks the wandering store.
    texts(Save::Tutorial::WanderingStore);

    // Tutorials.
    for (const std::string& key : source.tutorialKeys) {
        ints(Save::Tutorial::GetCompleteTutorialKey(key));
    }

    // Arise offers.
    for (const std::string& key : source.arisePackageKeys) {
        texts(Save::ArisePackage::GetEndDateTimeKey(key));
    }
}

void SaveManager::ServerSaveData::Save(const SnapshotKeySource& source) {
    // Clearing first lets one object be saved repeatedly without piling up entries from earlier
    // runs.
    integerDataList.clear();
    floatDataList.clear();
    stringDataList.clear();
    ForEachKey(source, Scope::Snapshot, [this](Kind kind, const std::string& key) {
        switch (kind) {
            case Kind::Int:
                AddInt(key);
                break;
            case Kind::Float:
                AddFloat(key);
                break;
            case Kind::Text:
                AddString(key);
                break;
        }
    });
}

void SaveManager::ServerSaveData::AddInt(const std::string& key) {
    if (Prefs::HasKey(key)) {
        // The presence test keeps a missing key out of the snapshot, so a restore does not create
        // it with the value 0. A key visited twice is added twice with the same value.
        integerDataList.emplace_back(key, Prefs::GetInt(key, 0));
    }
}

void SaveManager::ServerSaveData::AddFloat(const std::string& key) {
    if (!Prefs::HasKey(key)) {
        return;
    }
    const float value = Prefs::GetFloat(key, 0.0f);
    // Catches NaN and both infinities. Only this entry is skipped; the walk goes on with the next
    // key.
    if (!std::isfinite(value)) {
        engine::Log::Warning("ServerSaveData: '{}' holds {}, which a snapshot cannot carry; it is left out", key,
                             value);
        return;
    }
    floatDataList.emplace_back(key, value);
}

void SaveManager::ServerSaveData::AddString(const std::string& key) {
    if (Prefs::HasKey(key)) {
        stringDataList.emplace_back(key, Prefs::GetString(key, ""));
    }
}

std::string SaveManager::ServerSaveData::ToJson() const {
    return engine::JsonUtility::ToJson(*this);
}

std::string SaveManager::ServerSaveData::ToBase64() const {
    using engine::TextEncoding;
    // Each UTF-16 unit becomes two bytes, low byte first, before the Base64 step. The opening {"
    // gives the bytes 7B 00 22 00, so the text starts with "ewAi". FromBase64 undoes these steps
    // in reverse order, and the two must change together.
    return TextEncoding::Base64Encode(TextEncoding::Utf16LEBytes(TextEncoding::Utf8ToUtf16(ToJson())));
}

std::optional<SaveManager::ServerSaveData> SaveManager::ServerSaveData::FromBase64(std::string_view text) {
    using engine::TextEncoding;
    const std::optional<std::string> bytes = TextEncoding::Base64Decode(text);
    if (!bytes) {
        engine::Log::Error("ServerSaveData: the snapshot is not Base64 text");
        return std::nullopt;
    }
    const std::optional<std::u16string> utf16 = TextEncoding::FromUtf16LEBytes(*bytes);
    if (!utf16) {
        engine::Log::Error("ServerSaveData: the snapshot's bytes are not UTF-16LE text");
        return std::nullopt;
    }
    const std::string json = TextEncoding::Utf16ToUtf8(*utf16);
    // The conversion replaces unpaired surrogates; a snapshot of ours never has one, so a text that does not
    // convert back to the same units is damaged and would restore altered texts.
    if (TextEncoding::Utf8ToUtf16(json) != *utf16) {
        // For example, a lone unit 0xD800 has no valid UTF-8 form, so the text converted back
        // holds something else in its place and the comparison fails.
        engine::Log::Error("ServerSaveData: the snapshot's text holds unpaired UTF-16 surrogates");
        return std::nullopt;
    }
    std::optional<ServerSaveData> data = engine::JsonUtility::FromJson<ServerSaveData>(json);
    if (!data) {
        engine::Log::Error("ServerSaveData: the snapshot's text is not a snapshot");
        return std::nullopt;
    }
    return data;
}

// Changes the object: entries with unknown keys are erased from the lists, even when the result is
// false. A caller that needs the original must pass a copy, as Load does.
bool SaveManager::ServerSaveData::Validate(const SnapshotKeySource& source) {
    std::unordered_map<std::string, std::uint8_t> kinds;
    // Kinds are bits, so a key visited under two kinds allows both. Int and Text give 1 | 4 = 5,
    // which accepts the key in either of those lists, while Float tests 5 & 2 = 0 and is refused.
    ForEachKey(source, Scope::Restore,
               [&kinds](Kind kind, const std::string& key) { kinds[key] |= static_cast<std::uint8_t>(kind); });
    const auto kindsOf = [&kinds](const std::string& key) -> std::uint8_t {
        if (const auto found = kinds.find(key); found != kinds.end()) {
            return found->second;
        }
        // The walk for a restore leaves out the dated flag, so it is recognised here by its
        // ending. This applies only to keys not found in the map, and only as an int.
        return EndsWith(key, IsContinuousSuffix) ? static_cast<std::uint8_t>(Kind::Int) : std::uint8_t{0};
    };

    bool wellTyped = true;
    std::size_t dropped = 0;
    const auto check = [&](auto& list, Kind kind, std::string_view listName) {
        // Erasing keeps the remaining entries in order, which Load relies on when a key appears
        // twice.
        std::erase_if(list, [&](const auto& entry) {
            const std::uint8_t allowed = kindsOf(entry.key);
            if (allowed == 0) {
                engine::Log::Warning("ServerSaveData: '{}' is not a key a snapshot carries; it is not restored",
                                     entry.key);
                ++dropped;
                return true;
            }
            if ((allowed & static_cast<std::uint8_t>(kind)) == 0) {
                engine::Log::Error("ServerSaveData: '{}' does not belong in {}", entry.key, listName);
                wellTyped = false;
            }
            // An entry of the wrong kind stays in its list because it makes the whole snapshot
            // fail. The scan carries on so that further bad entries are logged too.
            return false;
        });
    };
    check(integerDataList, Kind::Int, "integerDataList");
    check(floatDataList, Kind::Float, "floatDataList");
    check(stringDataList, Kind::Text, "stringDataList");
    // Tested after all three lists, so one refusal reports the problems of every list.
    if (!wellTyped) {
        engine::Log::Error("ServerSaveData: the snapshot has values of the wrong kind and is refused");
        return false;
    }
    if (dropped > 0) {
        engine::Log::Warning("ServerSaveData: {} entries of unknown keys were dropped", dropped);
    }
    return true;
}

bool SaveManager::ServerSaveData::Load(const SnapshotKeySource& source) const {
    // Load is const and Validate erases entries, so the check works on a copy, and the loops below
    // write from that copy rather than from the unchecked lists.
    ServerSaveData checked = *this;
    if (!checked.Validate(source)) {
        return false;
    }
    for (const SaveData<std::int32_t>& entry : checked.integerDataList) {
        Prefs::SetInt(entry.key, entry.value);
    }
    for (const SaveData<float>& entry : checked.floatDataList) {
        Prefs::SetFloat(entry.key, entry.value);
    }
    // Texts come last, so a key allowed as both int and text, and present in both lists, ends up
    // as the text.
    for (const SaveData<std::string>& entry : checked.stringDataList) {
        Prefs::SetString(entry.key, entry.value);
    }
    // The setters above do not flush, so this one call commits them together. If it fails, the
    // restored values remain in the store, pending for a later Save.
    return Prefs::Save();
}
