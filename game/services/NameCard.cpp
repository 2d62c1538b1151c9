/*
 * Shows the player's board name and lets it be changed through the platform's text prompt. Change
 * only opens the prompt; OnFrame polls it on later frames, mirrors the typing and stores the
 * answer.
 */
#include "game/services/NameCard.h"

#include <string>

#include "engine/OnlineBoards.h"
#include "engine/Reflect.h"
#include "engine/TextPrompt.h"
#include "engine/World.h"
#include "game/services/ScoreClient.h"

namespace game {

void NameCard::OnEnable() {
  if (ChangeButton) ChangeButton->Object().SetActive(GetWorld().services.prompt != nullptr);
  ShowName();
}

void NameCard::ShowName() {
  const engine::OnlineBoards* online = GetWorld().services.online;
  if (NameText && online) NameText->SetText(online->DisplayName());
}

void NameCard::Change() {
  engine::TextPrompt* prompt = GetWorld().services.prompt;
  const engine::OnlineBoards* online = GetWorld().services.online;
  if (!prompt || !online || prompt->Asking()) return;
  prompt->Ask("Your name on the boards", online->DisplayName(), ScoreClient::kMaxNameLength);
}

void NameCard::Keep() {
  engine::TextPrompt* prompt = GetWorld().services.prompt;
  // A name still being typed counts as given.
  if (prompt && prompt->Asking()) {
    // The typed text is read before the prompt is cancelled. If nothing of it can be shown,
    // ScoreClient's SetDisplayName keeps the old name, which KeepDisplayName below then marks as
    // chosen.
    if (GetWorld().services.online) GetWorld().services.online->SetDisplayName(prompt->Typed());
    prompt->Cancel();
  }
  if (engine::OnlineBoards* online = GetWorld().services.online) online->KeepDisplayName();
  Object().SetActive(false);
}

void NameCard::OnFrame() {
  engine::TextPrompt* prompt = GetWorld().services.prompt;
  engine::OnlineBoards* online = GetWorld().services.online;
  if (!prompt || !online) return;
  if (prompt->Asking()) {
    if (NameText && NameText->GetText() != prompt->Typed()) NameText->SetText(prompt->Typed());
    return;
  }
  std::string answer;
  bool answered = false;
  if (!prompt->Poll(answer, answered)) return;
  // A question that ended without an answer leaves the name alone; ShowName then puts the stored
  // name back over the typed text.
  if (answered) online->SetDisplayName(answer);
  ShowName();
}

void NameCard::Reflect(engine::Reflector& r) {
  r.Field("NameText", NameText);
  r.Op("Change", this, &NameCard::Change);
  r.Op("Keep", this, &NameCard::Keep);
}

}  // namespace game
