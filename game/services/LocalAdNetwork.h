#pragma once
// An ad network of our own. Its advertisements "load" after a short delay with
// a settable fill rate and show as a full-screen panel over the game: a house
// advertisement for the game's own shop, a countdown and a close control. It
// behaves like a phone's advertising SDK wherever the game can tell:
// - events come later, on the main loop, never inside the call that caused them;
// - an advertisement shows once; a rewarded one pays only when watched to the end;
// - while one is on screen it covers the app: it takes every touch and the back
//   key, the game's time scale stands at 0, and the app hears a pause when it
//   opens and a resume when it closes, before the reward and closed events
//   (the order a phone delivers them in once the app is back in front).

#include <memory>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace game {

struct LocalAdSettings {
  float loadDelay = 1.0f;               // seconds of real time from LoadAd to the outcome
  float fill = 1.0f;                    // chance that a load is filled, 0 to 1
  float rewardedLength = 5.0f;          // seconds a rewarded advertisement must be watched
  float interstitialCloseAfter = 3.0f;  // seconds before an interstitial can be closed
  std::string headline = "Visit the shop";
  std::string body = "New planes, colours and skies are waiting for your crystals.";
  std::string rewardType = "Reward";  // what the earned-reward event carries
  double rewardAmount = 1;
};

class LocalAdNetwork final : public engine::AdNetwork {
 public:
  struct Ad;  // one advertisement's state, shared by both kinds

  explicit LocalAdNetwork(LocalAdSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // The world whose screen the advertisements cover. The panel and the object
  // that pumps the network once a frame are made in it on first use.
  void Attach(engine::World& world);

  void Initialize(std::function<void()> onComplete) override;
  std::shared_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<engine::RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

  const LocalAdSettings& Settings() const { return settings_; }
  float Fill() const { return settings_.fill; }
  // Clamped to 0..1; applies to the loads that finish from now on.
  void SetFill(float fill);
  bool Showing() const { return bool(showing_); }
  // Ends the advertisement on screen as watched to the end; false when none is.
  bool FinishShowing();
  // Closes the advertisement on screen now (a rewarded one unfinished pays
  // nothing); false when none is.
  bool CloseShowing();

  // Once a frame by real time: finishes due loads, runs the countdown on
  // screen, then delivers the events queued since the last call.
  void Update(float realSeconds);

  // The panel's parts, for tests and screenshots (null until first shown).
  engine::GameObject* Panel() const { return panel_; }
  engine::Button* CloseButton() const { return closeButton_; }
  engine::Text* CountdownText() const { return countdown_; }

  // Used by the advertisements themselves.
  void Load(Ad& ad);
  void Show(Ad& ad);
  void Destroy(Ad& ad);
  // The panel's objects were destroyed with their world.
  void OverlayGone();

 private:
  enum class EventKind {
    Loaded,
    FailedToLoad,
    Opening,
    FailedToShow,
    Earned,
    Closed,
    Paused,
    Resumed
  };
  struct Event {
    EventKind kind;
    std::weak_ptr<Ad> ad;
    std::string message;
  };

  void EnsureOverlay();
  void Queue(EventKind kind, const std::shared_ptr<Ad>& ad, std::string message = {});
  void Deliver();
  void Close(bool watched);
  void BackPressed();
  bool CloseAllowed() const;
  void ShowCountdown();

  LocalAdSettings settings_;
  engine::World* world_ = nullptr;
  double now_ = 0;
  std::vector<std::weak_ptr<Ad>> ads_;  // every advertisement made, for their loads
  std::vector<Event> queue_;
  std::vector<Event> delivering_;
  std::vector<std::function<void()>> initialized_;
  std::shared_ptr<Ad> showing_;
  float shownFor_ = 0;
  bool earned_ = false;
  float savedTimeScale_ = 1;

  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  engine::Text* countdown_ = nullptr;
  engine::Button* closeButton_ = nullptr;
  engine::Text* headline_ = nullptr;
  engine::Text* body_ = nullptr;
};

}  // namespace game
