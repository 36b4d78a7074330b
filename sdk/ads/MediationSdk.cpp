// The ad-mediation service's stand-in.
#include "sdk/ads/MediationSdk.h"

#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/async/MainThread.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdWindow.h"

namespace Sdk::Ads {

// Simulates an ad-mediation service: loads are filled by script or by a random draw, and
// full-screen ads are played in an AdWindow. The state lives in a shared Core that timers, window
// callbacks and queued events hold weakly, so whatever outlives the service does nothing. An ad
// unit goes from initialization through loading to ready, and a show uses the ready ad up, so it
// must be loaded again. Methods decide under Core's mutex and report after releasing it, through
// the dispatcher, while a journal records requests and callbacks in order.
const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    // Reached only by a value outside the enumeration, such as one cast from a number.
    return "UNKNOWN";
}

namespace {

// Stream formatting keeps six significant digits and drops trailing zeros: 0.012 stays "0.012"
// where std::to_string gives "0.012000", and 4294967295 becomes "4.29497e+09".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

const char* MessageOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::NoFill:
            return "No fill";
        case ErrorCode::NetworkTimeout:
            return "The request timed out";
        case ErrorCode::NotInitialized:
            return "The SDK is not initialized";
        case ErrorCode::AdNotReady:
            return "The ad is not ready";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "Another full-screen ad is showing";
        case ErrorCode::DisplayFailed:
            return "The ad could not be displayed";
    }
    return "Unknown error";
}

// The latency is given in seconds and stored in whole milliseconds, so 0.25 becomes 250. Errors
// that do not come from a finished load leave it at 0.
ErrorInfo MakeError(ErrorCode code, double latencySeconds = 0.0) {
    return {code, MessageOf(code),
            static_cast<std::int64_t>(std::llround(latencySeconds * 1000.0))};
}

// The full-screen formats have one slot each in the script and callback tables.
std::size_t Slot(AdFormat format) {
    // The result indexes arrays of two entries, so another full-screen format would need larger
    // arrays as well as its own number here.
    return format == AdFormat::Rewarded ? 1 : 0;
}

// Overwrites `target` only with a number inside the inclusive range. An absent or null member
// keeps the default silently; a wrong one keeps it with a warning, so a fillRate of 1.5 is
// reported and ignored.
void ReadNumber(const nlohmann::json& json, const char* member, double& target, double minimum,
                double maximum) {
    auto it = json.find(member);
    if (it == json.end() || it->is_null()) return;
    // The type is tested first because get<double>() throws on a value such as a string.
    if (!it->is_number() || it->get<double>() < minimum || it->get<double>() > maximum) {
        Eng::Log::Warning(std::string("Mediation sandbox settings: \"") + member +
                          "\" must be a number from " + Number(minimum) + " to " + Number(maximum) +
                          "; keeping " + Number(target));
        return;
    }
    target = it->get<double>();
}

}  // namespace

std::string AdInfo::ToString() const {
    // The qualified name is needed: inside this member function a plain ToString would find the
    // member, not the function for formats.
    return "[AdInfo adUnitIdentifier: " + adUnitId + ", adFormat: " + Sdk::Ads::ToString(format) +
           ", networkName: " + networkName + ", creativeIdentifier: " + creativeId +
           ", placement: " + placement + ", revenue: " + Number(revenue) +
           ", latencyMillis: " + std::to_string(latencyMillis) + "]";
}

std::string ErrorInfo::ToString() const {
    return "[ErrorInfo code: " + std::to_string(static_cast<std::int32_t>(code)) +
           ", message: " + message + ", latencyMillis: " + std::to_string(latencyMillis) + "]";
}

std::string Reward::ToString() const {
    return "Reward: " + std::to_string(amount) + " " + label;
}

// Starts from the defaults and replaces them member by member, so one bad value does not discard
// the others. Invalid JSON or a document that is not an object gives all defaults with a warning;
// no document at all gives them silently.
SandboxSettings SandboxSettings::Load() {
    SandboxSettings settings;
    std::optional<nlohmann::json> json;
    try {
        json = Eng::Resources::LoadJson(ResourcePath);
    } catch (const std::exception& error) {
        Eng::Log::Warning(
            std::string("Mediation sandbox settings are not valid JSON, using the defaults: ") +
            error.what());
        return settings;
    }
    if (!json) return settings;
    if (!json->is_object()) {
        Eng::Log::Warning("Mediation sandbox settings are not a JSON object, using the defaults");
        return settings;
    }
    constexpr double kDay = 86400.0;
    ReadNumber(*json, "initDelaySeconds", settings.initDelaySeconds, 0.0, kDay);
    ReadNumber(*json, "loadLatencySeconds", settings.loadLatencySeconds, 0.0, kDay);
    ReadNumber(*json, "fillRate", settings.fillRate, 0.0, 1.0);
    // The lower bound of 0.1 keeps a configured ad from having no running time at all.
    ReadNumber(*json, "interstitialSeconds", settings.interstitialSeconds, 0.1, kDay);
    ReadNumber(*json, "rewardedSeconds", settings.rewardedSeconds, 0.1, kDay);
    // ReadNumber works on doubles, which hold every 32-bit integer exactly. The range check makes
    // the cast back valid, and a fraction is cut off: 7.9 becomes 7.
    double seed = settings.seed;
    ReadNumber(*json, "seed", seed, 0.0, 4294967295.0);
    settings.seed = static_cast<std::uint32_t>(seed);
    return settings;
}

// Shared by the service and, through weak pointers, by its pending jobs and the open window. It
// must be owned by a shared_ptr, because Emit relies on weak_from_this().
struct MediationSdk::Core : std::enable_shared_from_this<MediationSdk::Core> {
    // A unit is idle, loading or ready. `loading` and `ready` never hold together: a load starts
    // only without a ready ad, and its end clears `loading` before storing one.
    struct Unit {
        bool loading = false;
        std::optional<AdInfo> ready;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Eng::Color background = Eng::Color::Black();
        bool shown = false;
        // Main thread only.
        Eng::Ref<Eng::GameObject> strip;
    };

    // A nonzero seed makes the sequence of fills repeatable from run to run; 0 asks for a fresh
    // seed each time.
    explicit Core(SandboxSettings s)
        : settings(s), random(s.seed != 0 ? s.seed : std::random_device{}()) {}

    const SandboxSettings settings;
    CallbackDispatcher dispatcher;
    Eng::Input::ListenerList<SdkConfiguration> onInitialized;
    InterstitialCallbacks interstitial;
    RewardedCallbacks rewarded;

    // Taken for the members below, up to `window`. A std::mutex must not be locked twice by one
    // thread, so code that holds it appends to `journal` directly instead of calling Record.
    mutable std::mutex mutex;
    std::string sdkKey;
    bool initStarted = false;
    bool initialized = false;
    // Keyed by slot and ad unit id, so the same id loaded in both formats has two independent
    // units.
    std::map<std::pair<std::size_t, std::string>, Unit> units;
    std::deque<LoadScript> loadScripts[2];
    std::deque<ShowScript> showScripts[2];
    std::mt19937 random;
    // One count for all units and formats: an interstitial numbered 1 can be followed by a
    // rewarded ad numbered 2.
    std::uint64_t creatives = 0;
    std::vector<std::string> journal;
    // Empty while no full-screen ad is open. Show sets it and AdClosed clears it.
    std::optional<AdFormat> showing;
    std::map<std::string, Banner> banners;
    // Main thread only: the open ad window.
    Eng::Ref<AdWindow> window;

    void Record(std::string line) {
        std::lock_guard lock(mutex);
        journal.push_back(std::move(line));
    }

    // Calls `callback` later on the callback thread, journaled there so that the journal
    // keeps the order in which listeners hear things.
    template <class F>
    void Emit(std::string line, F callback) {
        // A weak pointer keeps a queued event from prolonging Core's life. If Core is gone when
        // the job runs, the event is neither journaled nor delivered.
        std::weak_ptr<Core> weak = weak_from_this();
        dispatcher.Dispatch(
            Eng::Job([weak, line = std::move(line), callback = std::move(callback)]() mutable {
                if (auto core = weak.lock()) {
                    // Record releases the mutex before the listener runs, so the listener may call
                    // the service again. The event's line also comes before the lines of whatever
                    // the listener then requests.
                    core->Record("callback " + line);
                    callback(*core);
                }
            }));
    }

    // Gives the events both formats share. The reward event belongs to the rewarded table alone,
    // so EmitReward goes to that table directly.
    FullscreenAdCallbacks& CallbacksOf(AdFormat format) {
        if (format == AdFormat::Rewarded) return rewarded;
        return interstitial;
    }
    void EmitLoaded(AdFormat format, const AdInfo& info) {
        // The info is captured by value because the job may run after the caller's copy is gone.
        Emit("OnAdLoadedEvent " + info.adUnitId, [format, info](Core& core) {
            core.CallbacksOf(format).OnAdLoadedEvent(info.adUnitId, info);
        });
    }
    void EmitLoadFailed(AdFormat format, const std::string& adUnitId, const ErrorInfo& error) {
        Emit("OnAdLoadFailedEvent " + adUnitId, [format, adUnitId, error](Core& core) {
            core.CallbacksOf(format).OnAdLoadFailedEvent(adUnitId, error);
        });
    }
    void EmitDisplayFailed(const AdInfo& info, const ErrorInfo& error) {
        Emit("OnAdDisplayFailedEvent " + info.adUnitId, [info, error](Core& core) {
            core.CallbacksOf(info.format).OnAdDisplayFailedEvent(info.adUnitId, error, info);
        });
    }
    void EmitDisplayed(const AdInfo& info) {
        Emit("OnAdDisplayedEvent " + info.adUnitId, [info](Core& core) {
            core.CallbacksOf(info.format).OnAdDisplayedEvent(info.adUnitId, info);
        });
    }
    void EmitClicked(const AdInfo& info) {
        Emit("OnAdClickedEvent " + info.adUnitId, [info](Core& core) {
            core.CallbacksOf(info.format).OnAdClickedEvent(info.adUnitId, info);
        });
    }
    void EmitHidden(const AdInfo& info) {
        Emit("OnAdHiddenEvent " + info.adUnitId, [info](Core& core) {
            core.CallbacksOf(info.format).OnAdHiddenEvent(info.adUnitId, info);
        });
    }
    void EmitReward(const AdInfo& info) {
        Emit("OnAdReceivedRewardEvent " + info.adUnitId, [info](Core& core) {
            core.rewarded.OnAdReceivedRewardEvent(info.adUnitId, Reward{}, info);
        });
    }

    // The viewer closed the open ad (main thread).
    void AdClosed(const AdInfo& info, bool rewardPending) {
        {
            // Cleared before the hidden event goes out, so a listener that shows the next ad from
            // it is not refused because this one is still marked as showing.
            std::lock_guard lock(mutex);
            showing.reset();
        }
        window.Reset();
        // The hidden event is queued before a pending reward, which is the order the
        // HiddenBeforeReward script asks for.
        EmitHidden(info);
        if (rewardPending) EmitReward(info);
    }
};

MediationSdk::MediationSdk(SandboxSettings settings) : core_(std::make_shared<Core>(settings)) {}

MediationSdk::~MediationSdk() {
    // An ad left open belongs to no service any more.
    if (Eng::MainThread::IsCurrent()) {
        // Destroying the object does not go through AdWindow::Close, so no hidden event is sent
        // for this ad. On any other thread the objects are left alone.
        if (AdWindow* window = core_->window.Get()) Eng::Destroy(window->gameObject());
        for (auto& [id, banner] : core_->banners) {
            if (Eng::GameObject* strip = banner.strip.Get()) Eng::Destroy(*strip);
        }
    }
}

Eng::Input::ListenerList<SdkConfiguration>& MediationSdk::OnSdkInitializedEvent() {
    return core_->onInitialized;
}
InterstitialCallbacks& MediationSdk::Interstitial() {
    return core_->interstitial;
}
RewardedCallbacks& MediationSdk::Rewarded() {
    return core_->rewarded;
}

void MediationSdk::SetSdkKey(std::string sdkKey) {
    std::lock_guard lock(core_->mutex);
    // The journal notes that a key was set, not the key itself.
    core_->sdkKey = std::move(sdkKey);
    core_->journal.push_back("set sdk key");
}

// Needs a key set beforehand. A call without one leaves initStarted false, so it can be repeated
// after SetSdkKey; once a start is under way, further calls are journaled and otherwise ignored.
void MediationSdk::InitializeSdk() {
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("initialize");
        if (core_->sdkKey.empty()) {
            Eng::Log::Error("Mediation: no SDK key was set; the SDK stays uninitialized");
            return;
        }
        if (core_->initStarted) return;
        core_->initStarted = true;
    }
    std::weak_ptr<Core> weak = core_;
    core_->dispatcher.After(core_->settings.initDelaySeconds, Eng::Job([weak] {
                                auto core = weak.lock();
                                if (!core) return;
                                {
                                    // The flag and its journal line change together under one
                                    // lock, before any listener hears of it.
                                    std::lock_guard lock(core->mutex);
                                    core->initialized = true;
                                    core->journal.push_back("callback OnSdkInitializedEvent");
                                }
                                // Called without the lock, so a listener can start loading at
                                // once: Load takes the same mutex and already finds `initialized`
                                // set.
                                core->onInitialized(SdkConfiguration{});
                            }));
}

bool MediationSdk::IsInitialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}
void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}
bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}
bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}
void MediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Interstitial, adUnitId, placement);
}
void MediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}

// Picks the outcome under the lock and acts on it afterwards. Before initialization it reports a
// failure, a load in progress absorbs the call, a ready ad is announced again, and otherwise a new
// load starts and finishes after its latency.
void MediationSdk::Load(AdFormat format, const std::string& adUnitId) {
    Core& core = *core_;
    LoadScript plan;
    std::optional<AdInfo> alreadyReady;
    bool notInitialized = false;
    {
        std::lock_guard lock(core.mutex);
        core.journal.push_back(std::string("load ") + ToString(format) + " " + adUnitId);
        if (!core.initialized) {
            notInitialized = true;
        } else {
            Core::Unit& unit = core.units[{Slot(format), adUnitId}];
            // No event is sent for this call; the load already running will report for the unit.
            if (unit.loading) {
                core.journal.push_back("ignored: already loading");
                return;
            }
            if (unit.ready) {
                // The kept ad is reported with its old creative id and latency. Neither a script
                // nor a random draw is used up.
                alreadyReady = unit.ready;
            } else {
                auto& scripts = core.loadScripts[Slot(format)];
                // Scripts are used in the order they were queued, one per load that really starts.
                // A scripted load takes no random draw, so it does not shift the later results of
                // a seeded run.
                if (!scripts.empty()) {
                    plan = scripts.front();
                    scripts.pop_front();
                } else {
                    // The draw lies in [0, 1), so a rate of 0 never fills and a rate of 1 always
                    // does. At 0.8 a draw of 0.79 fills and one of 0.8 does not.
                    plan.fill = std::uniform_real_distribution<double>(0.0, 1.0)(core.random) <
                                core.settings.fillRate;
                }
                unit.loading = true;
            }
        }
    }
    // Emitted after the lock is released, because the emitted job takes the same mutex to write
    // its journal line.
    if (alreadyReady) {
        core.EmitLoaded(format, *alreadyReady);
        return;
    }
    if (notInitialized) {
        core.EmitLoadFailed(format, adUnitId, MakeError(ErrorCode::NotInitialized));
        return;
    }
    // A script may set its own latency; without one the configured value applies. The same number
    // delays the job and is reported in the event.
    const double latency = plan.latencySeconds.value_or(core.settings.loadLatencySeconds);
    std::weak_ptr<Core> weak = core_;
    core.dispatcher.After(
        latency, Eng::Job([weak, format, adUnitId, plan, latency] {
            auto core = weak.lock();
            if (!core) return;
            AdInfo info;
            {
                std::lock_guard lock(core->mutex);
                Core::Unit& unit = core->units[{Slot(format), adUnitId}];
                // Cleared on success and on failure alike; otherwise a failed unit would ignore
                // every later load.
                unit.loading = false;
                if (plan.fill) {
                    info.adUnitId = adUnitId;
                    info.format = format;
                    // The prefix and the running count give names such as "sandbox-inter-1" and
                    // "sandbox-rewarded-2".
                    info.creativeId = std::string("sandbox-") +
                                      (format == AdFormat::Rewarded ? "rewarded-" : "inter-") +
                                      std::to_string(++core->creatives);
                    info.revenue = format == AdFormat::Rewarded ? 0.012 : 0.005;
                    info.latencyMillis = static_cast<std::int64_t>(std::llround(latency * 1000.0));
                    unit.ready = info;
                }
            }
            // The ad is already stored as ready and the mutex is free, so a listener can ask for
            // its state or show it from this event.
            if (plan.fill)
                core->EmitLoaded(format, info);
            else
                core->EmitLoadFailed(format, adUnitId, MakeError(plan.error, latency));
        }));
}

bool MediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(core_->mutex);
    if (!core_->initialized) return false;
    // find() rather than operator[], so that asking about an unknown id does not create a unit for
    // it.
    auto it = core_->units.find({Slot(format), adUnitId});
    return it != core_->units.end() && it->second.ready.has_value();
}

// Checks and claims the ad under the lock, then either reports a display failure or opens the
// window. It throws off the main thread, before anything is journaled or used up.
void MediationSdk::Show(AdFormat format, const std::string& adUnitId,
                        const std::string& placement) {
    if (!Eng::MainThread::IsCurrent())
        throw std::logic_error("Mediation: ads are shown from the main thread");
    Core& core = *core_;
    AdInfo info;
    // Filled in from the request so that a failure event still names the unit, format and
    // placement when no ready ad is found.
    info.adUnitId = adUnitId;
    info.format = format;
    info.placement = placement;
    std::optional<ShowScript> script;
    std::optional<ErrorCode> failure;
    {
        std::lock_guard lock(core.mutex);
        core.journal.push_back(std::string("show ") + ToString(format) + " " + adUnitId + " at " +
                               placement);
        Core::Unit* unit = nullptr;
        if (auto it = core.units.find({Slot(format), adUnitId}); it != core.units.end())
            unit = &it->second;
        // This check comes first, so a show refused because of another open ad leaves the unit's
        // own ready ad in place for later.
        if (core.showing) {
            failure = ErrorCode::FullscreenAdAlreadyShowing;
        } else if (!core.initialized || unit == nullptr || !unit->ready) {
            // Missing initialization gives the same code as a missing ad here, whereas Load
            // reports it as NotInitialized.
            failure = ErrorCode::AdNotReady;
        } else {
            // The ready ad brings its creative id, revenue and latency; the placement is known
            // only now and has to be put in again.
            info = *unit->ready;
            info.placement = placement;
            // Shown once: the unit must be loaded again for the next show.
            unit->ready.reset();
            auto& scripts = core.showScripts[Slot(format)];
            if (!scripts.empty()) {
                script = scripts.front();
                scripts.pop_front();
            }
            // A scripted failure has already used up the ready ad, but `showing` stays empty, so
            // another unit can be shown straight away.
            if (script && script->kind == ShowScript::Kind::FailToDisplay)
                failure = script->error;
            else
                core.showing = format;
        }
    }
    if (failure) {
        core.EmitDisplayFailed(info, MakeError(*failure));
        return;
    }
    std::weak_ptr<Core> weak = core_;
    AdWindow::Callbacks callbacks;
    // The window's callbacks hold Core weakly too, so a window that outlives the service can still
    // be tapped and closed, only without events.
    callbacks.clicked = [weak, info] {
        if (auto c = weak.lock()) c->EmitClicked(info);
    };
    callbacks.rewardEarned = [weak, info] {
        if (auto c = weak.lock()) c->EmitReward(info);
    };
    callbacks.closed = [weak, info](bool rewardPending) {
        if (auto c = weak.lock()) c->AdClosed(info, rewardPending);
    };
    const double seconds = format == AdFormat::Rewarded ? core.settings.rewardedSeconds
                                                        : core.settings.interstitialSeconds;
    core.window = AdWindow::Open(info, seconds, script, std::move(callbacks));
    // Queued before the scripted click, and before the reward and hidden events that later Update
    // calls or taps bring, so listeners hear of the display first.
    core.EmitDisplayed(info);
    // A scripted click is reported directly rather than through AdWindow::Click, and happens once
    // per show.
    if (script && script->click) core.EmitClicked(info);
}

void MediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    std::lock_guard lock(core_->mutex);
    core_->journal.push_back("create banner " + adUnitId);
    // Creates the entry or changes the position of an existing one, keeping its colour and strip.
    // The position is read when ShowBanner builds the strip, so it should be set before the first
    // show.
    core_->banners[adUnitId].position = position;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, const Eng::Color& color) {
    std::lock_guard lock(core_->mutex);
    core_->journal.push_back("banner background " + adUnitId);
    auto it = core_->banners.find(adUnitId);
    if (it == core_->banners.end()) {
        Eng::Log::Warning("Mediation: banner " + adUnitId + " does not exist; create it first");
        return;
    }
    // Like the position, the colour is applied when the strip is built.
    it->second.background = color;
}

// Marks the banner as shown and copies its entry under the lock, then works on engine objects
// without it. The first show builds the strip, and later ones switch the existing object on again.
void MediationSdk::ShowBanner(const std::string& adUnitId) {
    if (!Eng::MainThread::IsCurrent())
        throw std::logic_error("Mediation: banners are shown from the main thread");
    Core::Banner banner;
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("show banner " + adUnitId);
        auto it = core_->banners.find(adUnitId);
        if (it == core_->banners.end()) {
            Eng::Log::Warning("Mediation: banner " + adUnitId + " does not exist; create it first");
            return;
        }
        it->second.shown = true;
        banner = it->second;
    }
    // The reference is empty before the first show or when the object has been destroyed; both
    // lead to building a strip below.
    if (Eng::GameObject* strip = banner.strip.Get()) {
        strip->SetActive(true);
        return;
    }
    // A 320 x 50 point strip on a canvas of its own, at the edge the banner was created at.
    Eng::GameObject& root = Eng::GameObject::Create("MediationBanner");
    root.AddComponent<Eng::RectTransform>();
    Eng::Canvas& canvas = root.AddComponent<Eng::Canvas>();
    canvas.SetScaleMode(Eng::CanvasScaleMode::ConstantPixelSize);
    // Makes one canvas unit 1/160 inch whatever the screen density: at 320 dpi the factor is 2 and
    // the strip takes 640 x 100 pixels.
    canvas.SetConstantScaleFactor(Eng::Screen::Dpi() / 160.0f);
    // Lower than the ad window's 5000, so a full-screen ad covers the banner.
    canvas.SetSortingOrder(4000);
    Eng::GameObject& strip = Eng::GameObject::Create("Banner", root);
    Eng::RectTransform& rect = strip.AddComponent<Eng::RectTransform>();
    const bool top = banner.position == BannerPosition::TopCenter;
    // Anchors and pivot lie on the same edge, so the strip touches that edge from the inside. Any
    // position other than TopCenter is treated as the bottom.
    rect.SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
    rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
    rect.SetSizeDelta({320.0f, 50.0f});
    strip.AddComponent<Eng::Image>().SetColor(banner.background);
    Eng::GameObject& label = Eng::GameObject::Create("Label", strip);
    label.AddComponent<Eng::RectTransform>().Stretch();
    Eng::Text& text = label.AddComponent<Eng::Text>();
    text.SetText("Test banner");
    text.SetFontSize(20.0f);
    text.SetColor(Eng::Color::White());
    Eng::DontDestroyOnLoad(root);
    std::lock_guard lock(core_->mutex);
    // Keeps the root, not the inner "Banner" object, so that hiding or destroying it takes the
    // whole canvas along.
    core_->banners[adUnitId].strip = root;
}

// An unknown id is journaled and otherwise ignored. The strip is switched off, not destroyed, so
// the next ShowBanner can reuse it. Off the main thread only the `shown` flag changes, since
// engine objects are left to the main thread.
void MediationSdk::HideBanner(const std::string& adUnitId) {
    Eng::Ref<Eng::GameObject> strip;
    {
        std::lock_guard lock(core_->mutex);
        core_->journal.push_back("hide banner " + adUnitId);
        auto it = core_->banners.find(adUnitId);
        if (it == core_->banners.end()) return;
        it->second.shown = false;
        strip = it->second.strip;
    }
    if (Eng::MainThread::IsCurrent()) {
        if (Eng::GameObject* object = strip.Get()) object->SetActive(false);
    }
}

bool MediationSdk::IsBannerShown(const std::string& adUnitId) const {
    std::lock_guard lock(core_->mutex);
    auto it = core_->banners.find(adUnitId);
    // Answers from the last show or hide request, not from the state of the strip object.
    return it != core_->banners.end() && it->second.shown;
}

void MediationSdk::SetCallbackMode(CallbackMode mode) {
    core_->dispatcher.SetMode(mode);
}

// Queues an outcome for a later load of this format, whichever ad unit it is for. Loads that are
// ignored, refused or answered with a ready ad leave the queue untouched.
void MediationSdk::ScriptLoad(AdFormat format, LoadScript script) {
    std::lock_guard lock(core_->mutex);
    core_->loadScripts[Slot(format)].push_back(script);
}

// Used by the next show of this format that finds a ready ad; a refused show leaves it queued.
void MediationSdk::ScriptShow(AdFormat format, ShowScript script) {
    std::lock_guard lock(core_->mutex);
    core_->showScripts[Slot(format)].push_back(script);
}

std::vector<std::string> MediationSdk::Journal() const {
    std::lock_guard lock(core_->mutex);
    return core_->journal;
}

std::optional<AdFormat> MediationSdk::ShownAd() const {
    std::lock_guard lock(core_->mutex);
    return core_->showing;
}

// Takes the same path as the close button, so the same events follow. Without an open ad it does
// nothing.
void MediationSdk::PressClose() {
    if (AdWindow* window = core_->window.Get()) window->Close();
}

void MediationSdk::PressAd() {
    if (AdWindow* window = core_->window.Get()) window->Click();
}

}  // namespace Sdk::Ads
