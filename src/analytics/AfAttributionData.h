// The install attribution that the attribution service delivers as JSON.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Vorn::Analytics {

// Absent members stay none (IsFirstLaunch: false). The service sends many numbers and
// switches as texts ("cost_cents_USD": "0"), so a number or a switch is read from either
// form; a member of the wrong kind (a text that is no number, an object...) fails the reading.
struct AfAttributionData {
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    std::optional<DateTime> ClickTime;           // "click_time"
    std::optional<DateTime> InstallTime;         // "install_time"
    std::optional<std::string> AfStatus;         // "af_status"
    std::optional<std::string> ClickId;          // "click_id"
    std::optional<float> CostCentsUsd;           // "cost_cents_USD"
    bool IsFirstLaunch = false;                  // "is_first_launch"
    std::optional<std::string> AfR;              // "af_r"
    std::optional<std::string> Campaign;         // "campaign"
    std::optional<std::string> CampaignID;       // "campaign_id"
    std::optional<std::string> MediaSource;      // "media_source"
    std::optional<std::int64_t> Timestamp;       // "ts"
    std::optional<std::string> AfClickLookback;  // "af_click_lookback"
    std::optional<float> OrigCost;               // "orig_cost"
    std::optional<std::string> AdGroupID;        // "adgroup_id"
    std::optional<std::string> Adset;            // "adset"
    std::optional<std::string> AdsetID;          // "adset_id"
    std::optional<std::string> Cpi;              // "af_cpi"
    std::optional<std::string> AfChannel;        // "af_channel"

    // Throws std::runtime_error naming the member for a text that is no JSON object or a
    // member of the wrong kind. Date-times are "2024-05-01 12:00:00" (UTC; a fraction of
    // the second, a "T" between date and time and a closing "Z" are accepted).
    static AfAttributionData FromJson(const std::string& json);

    // "ClickTime: ..., InstallTime: ..., AfStatus: ..., ClickId: ..., CostCentsUsd: ...,
    // IsFirstLaunch: ..., AfR: ..., Campaign: ..., MediaSource: ..., Timestamp: ...,
    // AfClickLookback: ..., OrigCost: ..." with an absent value written as nothing.
    std::string ToString() const;
};

// The texts the record's values are written as: a date-time as "2024-05-01 12:00:00.000", a
// number in its shortest form, a switch as "True" or "False", an absent value as nothing.
std::string ValueText(const std::optional<AfAttributionData::DateTime>& value);
std::string ValueText(const std::optional<float>& value);
std::string ValueText(const std::optional<std::int64_t>& value);
std::string ValueText(const std::optional<std::string>& value);

}  // namespace Vorn::Analytics
