#pragma once
// Typed text in the browser: the page's own prompt box, which is modal, so
// the answer is there as soon as Ask returns and Poll hands it over.

#include <string>

#include "engine/TextPrompt.h"

namespace platform {

class WebPrompt final : public engine::TextPrompt {
 public:
  void Ask(std::string_view title, std::string_view current, size_t maxLength) override;
  bool Asking() const override { return false; }
  const std::string& Typed() const override { return answer_; }
  bool Poll(std::string& answer, bool& answered) override;
  void Cancel() override { finished_ = false; }

 private:
  bool finished_ = false;
  bool answered_ = false;
  std::string answer_;
};

}  // namespace platform
