/*
 * Acts as an advertisement network inside the game, drawing interstitial and rewarded
 * advertisements on one full-screen panel. Each advertisement object shares a record with the
 * network, whose state runs from None through Loading, Loaded and Showing back to None. Load, Show
 * and Close change that state, and what the game must hear about is queued. The overlay's driver
 * component calls Update once a frame; it advances loads and the countdown, then delivers the
 * queue to the handlers. A world must be attached before the overlay, and with it the driver, can
 * be created.
 */
#include "game/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace game {

using engine::AdState;
using engine::Advertisement;
using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::Component;
using engine::GameObject;
using engine::Image;
using engine::InterstitialAd;
using engine::Log;
using engine::Random;
using engine::RewardedAd;
using engine::Text;
using engine::TouchControl;
using engine::UIElement;
using engine::Vec2;
using engine::World;

// Owned by the advertisement object, and also by showing_ while it is on screen. The network's
// list and the queued events refer to it weakly, so an advertisement the game drops takes its
// record with it.
struct LocalAdNetwork::Ad {
  bool rewarded = false;
  AdState state = AdState::None;
  bool destroyed = false;
  // Measured on now_, the sum of the real seconds given to Update.
  double loadDue = 0;
  std::string unit;
  // The advertisement this state belongs to. Held while an event is delivered,
  // so a handler may let go of its advertisement (a close requests the next).
  std::weak_ptr<Advertisement> self;
};

namespace {

// Both kinds hold the shared state and send every call to the network.
template <class Base>
class LocalAdvertisement : public Base {
 public:
  // The network is kept by reference, so it has to outlive every advertisement it made.
  LocalAdvertisement(LocalAdNetwork& network, std::shared_ptr<LocalAdNetwork::Ad> ad)
      : network_(network), ad_(std::move(ad)) {
  }
  void LoadAd() override { network_.Load(*ad_); }
  bool IsLoaded() const override { return ad_->state == AdState::Loaded; }
  void Show() override { network_.Show(*ad_); }
  AdState State() const override { return ad_->state; }

 protected:
  LocalAdNetwork& network_;
  std::shared_ptr<LocalAdNetwork::Ad> ad_;
};

class LocalInterstitial final : public LocalAdvertisement<InterstitialAd> {
 public:
  using LocalAdvertisement::LocalAdvertisement;
  void Destroy() override { network_.Destroy(*ad_); }
};

using LocalRewarded = LocalAdvertisement<RewardedAd>;

// Pumps the network once a frame from inside the world it draws in.
class LocalAdDriver final : public Component {
  SKY_COMPONENT(LocalAdDriver)
 public:
  LocalAdNetwork* network = nullptr;
  void OnFrame() override {
    // Unscaled time is essential: Show sets the time scale to 0, and a scaled step would freeze
    // the countdown.
    if (network) network->Update(GetWorld().time.unscaledDeltaTime);
  }
  // The overlay dies with its world, so the network must forget its pointers into it.
  void OnDestroy() override {
    if (network) network->OverlayGone();
  }
};

constexpr Color kBackdrop{0.05f, 0.07f, 0.16f, 1};
constexpr Color kCard{0.98f, 0.78f, 0.2f, 1};
constexpr Color kInk{0.08f, 0.12f, 0.25f, 1};

// Puts both anchors on one point and gives an explicit size, unlike the backdrop and the close
// text, whose anchors span 0 to 1 with no extra size.
void Place(UIElement& e, Vec2 anchor, Vec2 size, Vec2 position = Vec2(0)) {
  e.anchorMin = anchor;
  e.anchorMax = anchor;
  e.sizeDelta = size;
  e.anchoredPosition = position;
}

Text& MakeText(World& world, const char* name, GameObject& parent, const std::string& text,
               float fontSize, Color color) {
  Text& t = world.CreateObject(name, &parent).AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings) : settings_(std::move(settings)) {
  SetFill(settings_.fill);
  // Deliver swaps these two buffers, so both get the same room up front.
  queue_.reserve(16);
  delivering_.reserve(16);
  ads_.reserve(8);
}

// The canvas may live on in the world; clearing the driver's pointer keeps its next frame from
// calling a dead network.
LocalAdNetwork::~LocalAdNetwork() {
  if (canvas_)
    if (auto* d = canvas_->GetComponent<LocalAdDriver>()) d->network = nullptr;
}

void LocalAdNetwork::Attach(World& world) {
  // Pointers into the previous world are dropped first, so that EnsureOverlay builds a new overlay
  // in this one. Attaching the same world again changes nothing.
  if (world_ != &world) OverlayGone();
  world_ = &world;
}

void LocalAdNetwork::SetFill(float fill) {
  // NaN needs its own case because clamp would let it through. Other values are limited, so 1.7
  // becomes 1 and -0.5 becomes 0.
  settings_.fill = std::isnan(fill) ? 1.0f : std::clamp(fill, 0.0f, 1.0f);
}

// The callback does not run inside this call; it waits for the next Update. An empty one is
// dropped.
void LocalAdNetwork::Initialize(std::function<void()> onComplete) {
  EnsureOverlay();
  if (onComplete) initialized_.push_back(std::move(onComplete));
}

// An empty unit id is accepted here and reported as a failed load once the load falls due.
std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  EnsureOverlay();
  auto ad = std::make_shared<Ad>();
  ad->unit = adUnitId;
  ads_.push_back(ad);
  auto made = std::make_shared<LocalInterstitial>(*this, ad);
  ad->self = made;
  return made;
}

std::shared_ptr<RewardedAd> LocalAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
  EnsureOverlay();
  auto ad = std::make_shared<Ad>();
  ad->rewarded = true;
  ad->unit = adUnitId;
  ads_.push_back(ad);
  auto made = std::make_shared<LocalRewarded>(*this, ad);
  ad->self = made;
  return made;
}

void LocalAdNetwork::Load(Ad& ad) {
  // Only an advertisement at rest can start loading, so a repeated request neither restarts a
  // pending load nor discards a ready one. A failed load or a close returns it to None, and it may
  // load again.
  if (ad.destroyed || ad.state != AdState::None) return;
  ad.state = AdState::Loading;
  // A negative delay counts as zero; even then the result comes with an Update, not from this
  // call.
  ad.loadDue = now_ + std::max(0.0f, settings_.loadDelay);
}

void LocalAdNetwork::Show(Ad& ad) {
  if (ad.destroyed) return;
  // The caller has only a reference, so the owning pointer is looked up in the list; showing_ and
  // the queued events need it.
  std::shared_ptr<Ad> shared;
  for (const auto& w : ads_)
    if (auto a = w.lock(); a.get() == &ad) shared = std::move(a);
  // One advertisement at a time, and each load is good for one showing. A refused rewarded one
  // gets an event, while a refused interstitial leaves just a log line.
  if (ad.state != AdState::Loaded || showing_) {
    const char* why =
        showing_ ? "another advertisement is on screen" : "the advertisement has not loaded";
    if (ad.rewarded)
      Queue(EventKind::FailedToShow, shared, why);
    else
      Log::Line(std::string("local ads: an interstitial cannot show: ") + why);
    return;
  }
  EnsureOverlay();
  ad.state = AdState::Showing;
  showing_ = std::move(shared);
  shownFor_ = 0;
  earned_ = false;
  if (world_) {
    // Kept so that Close can restore the speed; the game's scaled time stands still meanwhile.
    savedTimeScale_ = world_->time.timeScale;
    world_->time.timeScale = 0;
    if (panel_) {
      panel_->SetActive(true);
      world_->GetInput().BeginModal(panel_->Id(), [this] { BackPressed(); });
    }
  }
  ShowCountdown();
  // Paused is queued ahead of Opening, so the application is already paused when the opening
  // handler runs.
  Queue(EventKind::Paused, nullptr);
  Queue(EventKind::Opening, showing_);
}

void LocalAdNetwork::Destroy(Ad& ad) {
  if (showing_.get() == &ad) {
    // Gone from under the player: the panel goes without a word.
    const std::shared_ptr<Ad> keep = showing_;
    Close(false);
    // Events still waiting for this advertisement are removed, but Paused and Resumed carry no
    // advertisement and stay, so the application's pause is still undone.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Event& e) { return e.ad.lock() == keep; }),
                 queue_.end());
  }
  ad.destroyed = true;
  ad.state = AdState::None;
}

// Ends the showing as if it had been watched to the end, so a rewarded advertisement pays at once.
bool LocalAdNetwork::FinishShowing() {
  if (!showing_) return false;
  Close(true);
  return true;
}

// Closes without waiting for CloseAllowed; a reward is paid only if it was already earned.
bool LocalAdNetwork::CloseShowing() {
  if (!showing_) return false;
  Close(false);
  return true;
}

void LocalAdNetwork::Close(bool watched) {
  // Taken out of showing_ so the screen counts as free, while the local pointer keeps the record
  // alive for the events below.
  std::shared_ptr<Ad> ad = std::move(showing_);
  showing_.reset();
  if (!ad) return;
  const bool pays = ad->rewarded && (watched || earned_);
  ad->state = AdState::None;
  if (world_) {
    world_->GetInput().EndModal();
    // Back to the speed the game ran at, unless the game changed it meanwhile.
    if (world_->time.timeScale == 0) world_->time.timeScale = savedTimeScale_;
  }
  if (panel_) panel_->SetActive(false);
  // The order matters to handlers: the application resumes first, then the reward arrives, and the
  // close handler runs last, when the reward has already been given.
  Queue(EventKind::Resumed, nullptr);
  if (pays) Queue(EventKind::Earned, ad);
  Queue(EventKind::Closed, ad);
}

// A rewarded advertisement can be left at any moment, at the cost of the reward if it is not yet
// earned. An interstitial holds the player until its waiting time is over.
bool LocalAdNetwork::CloseAllowed() const {
  if (!showing_) return false;
  return showing_->rewarded || shownFor_ >= settings_.interstitialCloseAfter;
}

void LocalAdNetwork::BackPressed() {
  // The back key does what the close control does, once there is one.
  if (CloseAllowed()) Close(false);
}

void LocalAdNetwork::ShowCountdown() {
  if (!showing_) return;
  char line[64];
  if (showing_->rewarded) {
    // Rounded up for display: 4.2 seconds left reads "Reward in 5", and 0.3 left still reads 1,
    // not 0.
    const float left = settings_.rewardedLength - shownFor_;
    if (earned_)
      std::snprintf(line, sizeof line, "Reward earned");
    else
      std::snprintf(line, sizeof line, "Reward in %d", int(std::ceil(left)));
  } else {
    const float left = settings_.interstitialCloseAfter - shownFor_;
    if (left > 0)
      std::snprintf(line, sizeof line, "Close in %d", int(std::ceil(left)));
    else
      line[0] = '\0';
  }
  if (countdown_) countdown_->SetText(line);
  // The button's own click handler makes no check, so hiding it is what enforces the wait.
  if (closeButton_) closeButton_->Object().SetActive(CloseAllowed());
}

void LocalAdNetwork::Update(float realSeconds) {
  if (realSeconds > 0) now_ += realSeconds;
  // Dead or destroyed entries are replaced by the last one and the list is shortened. The index
  // stays put in that case, so the entry moved in is examined too.
  for (size_t i = 0; i < ads_.size();) {
    std::shared_ptr<Ad> ad = ads_[i].lock();
    if (!ad || ad->destroyed) {
      ads_[i] = std::move(ads_.back());
      ads_.pop_back();
      continue;
    }
    // The small margin keeps rounding in the summed time from delaying a load by a frame.
    if (ad->state == AdState::Loading && now_ + 1e-9 >= ad->loadDue) {
      const float fill = settings_.fill;
      // A fill of 1 always succeeds and 0 never does, both without drawing a random number. At
      // 0.25, about one load in four is filled.
      const bool filled = fill >= 1 || (fill > 0 && Random::RandomFloat(0, 1) < fill);
      if (ad->unit.empty()) {
        ad->state = AdState::None;
        Queue(EventKind::FailedToLoad, ad, "Invalid request: no ad unit id");
      } else if (!filled) {
        ad->state = AdState::None;
        Queue(EventKind::FailedToLoad, ad, "No fill");
      } else {
        ad->state = AdState::Loaded;
        Queue(EventKind::Loaded, ad);
      }
    }
    ++i;
  }
  if (showing_) {
    if (realSeconds > 0) shownFor_ += realSeconds;
    // Once set, this stays set until the next Show, so closing later by button or back key still
    // pays.
    if (showing_->rewarded && shownFor_ + 1e-6f >= settings_.rewardedLength) earned_ = true;
    ShowCountdown();
  }
  Deliver();
}

void LocalAdNetwork::Queue(EventKind kind, const std::shared_ptr<Ad>& ad, std::string message) {
  queue_.push_back({kind, ad, std::move(message)});
}

void LocalAdNetwork::Deliver() {
  for (auto& done : initialized_)
    if (done) done();
  initialized_.clear();
  if (queue_.empty()) return;
  // Handlers may queue more (a close requests the next advertisement): those wait.
  std::swap(queue_, delivering_);
  for (Event& e : delivering_) {
    if (e.kind == EventKind::Paused || e.kind == EventKind::Resumed) {
      // These two concern the whole application, so they are handled before the lookup below,
      // which would skip them for having no advertisement.
      if (world_) world_->AppPause(e.kind == EventKind::Paused);
      continue;
    }
    const std::shared_ptr<Ad> ad = e.ad.lock();
    const std::shared_ptr<Advertisement> held = ad ? ad->self.lock() : nullptr;
    // Nothing is delivered once the game has let go of the advertisement or destroyed it, even if
    // the event was queued before that.
    if (!held || ad->destroyed) continue;
    Advertisement& a = *held;
    // The cast is sound because the flag is set only in CreateRewardedAd, which makes a
    // RewardedAd.
    auto* rewarded = ad->rewarded ? static_cast<RewardedAd*>(&a) : nullptr;
    switch (e.kind) {
      case EventKind::Loaded:
        if (a.onAdLoaded) a.onAdLoaded();
        break;
      case EventKind::FailedToLoad:
        if (a.onAdFailedToLoad) a.onAdFailedToLoad(e.message);
        break;
      case EventKind::Opening:
        if (a.onAdOpening) a.onAdOpening();
        break;
      case EventKind::FailedToShow:
        if (rewarded && rewarded->onAdFailedToShow) rewarded->onAdFailedToShow(e.message);
        break;
      case EventKind::Earned:
        if (rewarded && rewarded->onUserEarnedReward)
          rewarded->onUserEarnedReward(settings_.rewardType, settings_.rewardAmount);
        break;
      case EventKind::Closed:
        if (a.onAdClosed) a.onAdClosed();
        break;
      case EventKind::Paused:
      case EventKind::Resumed:
        break;
    }
  }
  delivering_.clear();
}

void LocalAdNetwork::OverlayGone() {
  // The old driver is disconnected first; otherwise its later destruction would call back here and
  // wipe the pointers of a newer overlay.
  if (canvas_)
    if (auto* d = canvas_->GetComponent<LocalAdDriver>()) d->network = nullptr;
  canvas_ = nullptr;
  panel_ = nullptr;
  countdown_ = nullptr;
  closeButton_ = nullptr;
  headline_ = nullptr;
  body_ = nullptr;
  showing_.reset();
  world_ = nullptr;
}

void LocalAdNetwork::EnsureOverlay() {
  // Callers may ask as often as they like: the overlay is built once per attached world, and not
  // before there is one.
  if (!world_ || canvas_) return;
  World& w = *world_;
  GameObject& root = w.CreateObject("AdCanvas");
  auto& canvas = root.AddComponent<Canvas>();
  // Above every panel of the game, the fade included.
  canvas.sortOrder = 1000;
  root.AddComponent<LocalAdDriver>().network = this;
  canvas_ = &root;

  GameObject& panel = w.CreateObject("AdPanel", &root);
  panel_ = &panel;
  // A touch control over the whole screen: every finger lands on the
  // advertisement, and the console's touch presses too.
  panel.AddComponent<TouchControl>();
  Image& back = w.CreateObject("AdBackdrop", &panel).AddComponent<Image>();
  back.anchorMin = Vec2(0);
  back.anchorMax = Vec2(1);
  back.sizeDelta = Vec2(0);
  back.color = kBackdrop;
  // The picture elements take no touches themselves, leaving them to the panel's touch control and
  // the close button.
  back.raycastTarget = false;

  Text& badge = MakeText(w, "AdBadge", panel, "Ad", 44, Color(1, 1, 1, 0.7f));
  Place(badge, Vec2(0, 1), Vec2(160, 80), Vec2(110, -70));

  Image& card = w.CreateObject("AdCard", &panel).AddComponent<Image>();
  Place(card, Vec2(0.5f, 0.55f), Vec2(900, 900));
  card.color = kCard;
  card.cornerRadius = 60;
  card.raycastTarget = false;
  Image& icon = w.CreateObject("AdIcon", &card.Object()).AddComponent<Image>();
  Place(icon, Vec2(0.5f, 0.86f), Vec2(150, 150));
  icon.sprite = "Shop";  // the renderer's shop icon; a plain square where it has none
  icon.color = kInk;
  icon.raycastTarget = false;
  // The headline, and the body below it, are read from the settings when the overlay is built.
  headline_ = &MakeText(w, "AdHeadline", card.Object(), settings_.headline, 96, kInk);
  Place(*headline_, Vec2(0.5f, 0.66f), Vec2(860, 200));
  body_ = &MakeText(w, "AdBody", card.Object(), settings_.body, 54, kInk);
  Place(*body_, Vec2(0.5f, 0.38f), Vec2(800, 360));

  countdown_ = &MakeText(w, "AdCountdownText", panel, "", 64, Color(1));
  Place(*countdown_, Vec2(0.5f, 0.16f), Vec2(900, 120));

  GameObject& close = w.CreateObject("AdCloseButton", &panel);
  closeButton_ = &close.AddComponent<Button>();
  Place(*closeButton_, Vec2(1, 1), Vec2(150, 150), Vec2(-110, -110));
  closeButton_->normalColor = Color(1, 1, 1, 0.85f);
  closeButton_->pressedColor = Color(0.8f, 0.8f, 0.8f, 1);
  closeButton_->onClick.push_back([this] { Close(false); });
  Text& x = MakeText(w, "AdCloseText", close, "X", 80, kInk);
  x.anchorMin = Vec2(0);
  x.anchorMax = Vec2(1);
  x.sizeDelta = Vec2(0);
  x.raycastTarget = false;

  // Stays hidden until Show. The driver sits on the root canvas, not on this panel, so loads and
  // events go on while no advertisement is up.
  panel.SetActive(false);
}

}  // namespace game
