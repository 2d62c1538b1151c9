/*
 * Sends the player's runs to the score server and fetches its boards without ever waiting for an
 * answer. The player id, name, best scores and waiting runs live in one file, read at construction
 * and rewritten when they change. Submit only queues a run; Pump, which has to be called
 * regularly, takes in finished answers and then starts the next submission. One run is sent at a
 * time, and it stays at the front of the queue until its answer arrives, which the queue handling
 * relies on. Failed sends wait longer each time, while refused runs are dropped.
 */
#include "game/services/ScoreClient.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "game/shop/Base64.h"

namespace game {

namespace {

// The console's kind of JSON, read from string_views as the console reads:
// the browser's download then carries one copy of the reader, not two.
using json = engine::Json;

// Board returns a reference, so the answers for "no server" and "never fetched" have to be objects
// that outlive the call.
const engine::OnlineBoard kOffBoard{.state = engine::OnlineBoardState::Off};
const engine::OnlineBoard kIdleBoard{};

}  // namespace

// Boards go into the request's path, so only the two shapes the server has.
bool ScoreClient::ValidBoard(std::string_view board) {
  if (board == "alltime") return true;
  if (board.size() != 16 || board.substr(0, 6) != "daily-") return false;
  for (size_t i = 6; i < 16; ++i) {
    // In "daily-2031-05-17" the dashes stand at 10 and 13 and everything else from 6 on is a
    // digit. Only the shape is checked, not the calendar.
    const bool dash = i == 10 || i == 13;
    if (dash ? board[i] != '-' : !std::isdigit(static_cast<unsigned char>(board[i]))) return false;
  }
  return true;
}

namespace {

bool ValidPlayerId(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

json Parse(std::string_view text) {
  // With exceptions turned off, bad text gives a discarded value instead of a throw. It is not an
  // object, so the callers' is_object checks catch it.
  return json::parse(text, nullptr, false);
}

std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The server's error code, or "" when the body is not one of its errors.
std::string ErrorCode(const std::string& body, std::string* message = nullptr) {
  const json j = Parse(body);
  if (!j.is_object()) return {};
  const auto code = j.find("error");
  if (code == j.end() || !code->is_string()) return {};
  if (message) {
    const auto m = j.find("message");
    if (m != j.end() && m->is_string()) *message = m->get<std::string>();
  }
  return code->get<std::string>();
}

// A board's entries, or false when the body is not a board.
bool ReadEntries(const std::string& body, std::vector<engine::OnlineEntry>& out) {
  const json j = Parse(body);
  if (!j.is_object()) return false;
  const auto entries = j.find("entries");
  if (entries == j.end() || !entries->is_array()) return false;
  // Cleared only once an entries array is found, so a body that is no board at all leaves the
  // earlier entries in place.
  out.clear();
  for (const json& e : *entries) {
    if (out.size() >= 100) break;
    if (!e.is_object()) return false;
    engine::OnlineEntry entry;
    const auto rank = e.find("rank"), name = e.find("name"), score = e.find("score");
    if (rank == e.end() || !rank->is_number_integer() || name == e.end() || !name->is_string() ||
        score == e.end() || !score->is_number_integer())
      return false;
    // Clamped as 64 bits before narrowing, so a rank beyond the int range becomes INT32_MAX rather
    // than wrapping to a negative number.
    entry.rank = int(std::clamp<int64_t>(rank->get<int64_t>(), 0, INT32_MAX));
    // What others typed is shown, so it goes through the same cleaning as ours.
    entry.name = ScoreClient::CleanName(name->get<std::string>());
    entry.score = score->get<int64_t>();
    const auto me = e.find("me");
    entry.me = me != e.end() && me->is_boolean() && me->get<bool>();
    out.push_back(std::move(entry));
  }
  return true;
}

// Makes outside text fit for one log line: at most 200 bytes, with control characters such as line
// breaks turned into question marks.
std::string ForLog(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 200))
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

}  // namespace

ScoreClient::ScoreClient(Setup setup)
    : files_(setup.files),
      path_(setup.folder.empty() ? std::string() : setup.folder + "/" + kFile),
      clock_(setup.clock),
      transport_(setup.transport),
      randomBytes_(std::move(setup.randomBytes)) {
  // The order matters: Load brings back the saved id and name, and EnsureIdentity replaces only
  // what is missing or malformed. Run the other way round, a new id would be made and saved over
  // the file at each start.
  Load();
  EnsureIdentity();
  SetServer(setup.server);
}

bool ScoreClient::ValidServer(std::string_view url) {
  return url.empty() || engine::IsWebAddress(url);
}

// Keeps ASCII letters, digits, - _ and ., turns each run of blanks into one space and drops the
// rest, up to kMaxNameLength. "  Ann   Lee! " becomes "Ann Lee". Cleaning a clean name changes
// nothing, which EnsureIdentity uses as its test.
std::string ScoreClient::CleanName(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool keep = std::isalnum(u) || c == '-' || c == '_' || c == '.';
    if (u < 0x80 && keep) {
      if (out.size() >= kMaxNameLength) break;
      out += c;
    } else if ((c == ' ' || c == '\t') && !out.empty() && out.back() != ' ') {
      if (out.size() >= kMaxNameLength) break;
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// An id starting "3f2a" gives "Pilot 3F2A".
std::string ScoreClient::DefaultName(std::string_view playerId) {
  std::string tail(playerId.substr(0, std::min<size_t>(4, playerId.size())));
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  return "Pilot " + tail;
}

int64_t ScoreClient::Now() const {
  return clock_ ? clock_->NowUtcMs() : 0;
}

void ScoreClient::EnsureIdentity() {
  bool changed = false;
  if (!ValidPlayerId(playerId_)) {
    std::array<uint8_t, 16> bytes{};
    if (randomBytes_) randomBytes_(bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    playerId_.clear();
    for (uint8_t b : bytes) {
      // Each byte becomes two lower-case hex digits, high half first, so 16 bytes give the 32
      // characters ValidPlayerId asks for.
      playerId_ += kHex[b >> 4];
      playerId_ += kHex[b & 15];
    }
    // A name belongs to its id, so a new id drops the old name and the block below makes a fresh
    // default.
    nameChosen_ = false;
    name_.clear();
    changed = true;
  }
  if (CleanName(name_) != name_ || name_.empty()) {
    name_ = DefaultName(playerId_);
    nameChosen_ = false;
    changed = true;
  }
  if (changed) Save();
}

void ScoreClient::Load() {
  if (!files_ || path_.empty()) return;
  const auto bytes = files_->Read(path_, kMaxFileBytes);
  if (!bytes) return;
  const json j = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!j.is_object()) {
    engine::Log::Error("scoreboard: " + path_ + " is unreadable; starting with a new player id");
    return;
  }
  // A missing key or one of another type reads as "", which EnsureIdentity then replaces.
  auto text = [&j](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  playerId_ = text("player");
  name_ = text("name");
  const auto chosen = j.find("nameChosen");
  nameChosen_ = chosen != j.end() && chosen->is_boolean() && chosen->get<bool>();
  if (const auto best = j.find("best"); best != j.end() && best->is_object())
    for (const auto& [board, score] : best->items())
      if (ValidBoard(board) && score.is_number_integer())
        best_[board] = int32_t(std::clamp<int64_t>(score.get<int64_t>(), 0, INT32_MAX));
  if (const auto queue = j.find("queue"); queue != j.end() && queue->is_array()) {
    for (const json& q : *queue) {
      // A damaged entry is skipped on its own and the others are still loaded; entries past
      // kMaxQueued are left out.
      if (!q.is_object() || queue_.size() >= kMaxQueued) continue;
      Queued item;
      const auto board = q.find("board"), score = q.find("score"), replay = q.find("replay");
      if (board == q.end() || !board->is_string() || !ValidBoard(board->get<std::string>()) ||
          score == q.end() || !score->is_number_integer() || replay == q.end() ||
          !replay->is_string())
        continue;
      item.board = board->get<std::string>();
      item.score = int32_t(std::clamp<int64_t>(score->get<int64_t>(), 0, INT32_MAX));
      item.replay = replay->get<std::string>();
      if (const auto attempts = q.find("attempts"); attempts != q.end() && attempts->is_number_integer())
        item.attempts = int(std::clamp<int64_t>(attempts->get<int64_t>(), 0, 1000));
      queue_.push_back(std::move(item));
    }
  }
}

void ScoreClient::Save() {
  if (!files_ || path_.empty()) return;
  json j = json::object();
  j["version"] = 1;
  j["player"] = playerId_;
  j["name"] = name_;
  j["nameChosen"] = nameChosen_;
  j["best"] = json::object();
  for (const auto& [board, score] : best_) j["best"][board] = score;
  j["queue"] = json::array();
  for (const Queued& q : queue_)
    j["queue"].push_back(
        {{"board", q.board}, {"score", q.score}, {"replay", q.replay}, {"attempts", q.attempts}});
  const std::string text = Dump(j);
  files_->WriteAtomic(path_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ScoreClient::SetServer(std::string_view url) {
  std::string clean(url);
  while (!clean.empty() && clean.back() == '/') clean.pop_back();
  if (!ValidServer(clean)) {
    engine::Log::Error("scoreboard: \"" + ForLog(url) +
                       "\" is not an http or https address; the online boards are off");
    clean.clear();
  }
  if (clean == server_) return;
  server_ = std::move(clean);
  // Answers still on their way belong to the old server.
  inFlight_.clear();
  // The run being sent is still at the front of the queue and can now go to the new server. Ids
  // are not restarted, so a late answer from the old server matches nothing in Pump and is
  // dropped.
  sendingId_ = 0;
  boards_.clear();
  nextAttemptMs_ = 0;
  offlineSaid_ = false;
}

bool ScoreClient::SetDisplayName(std::string_view name) {
  std::string clean = CleanName(name);
  if (clean.empty()) return false;
  name_ = std::move(clean);
  nameChosen_ = true;
  Save();
  return true;
}

// Accepts the name as it stands; the early return saves rewriting the file when it was already
// chosen.
void ScoreClient::KeepDisplayName() {
  if (nameChosen_) return;
  nameChosen_ = true;
  Save();
}

// Counts a run from the moment Submit queues it, not from the server's answer; 0 means none for
// that board.
int32_t ScoreClient::BestSubmitted(std::string_view board) const {
  const auto it = best_.find(board);
  return it == best_.end() ? 0 : it->second;
}

int ScoreClient::LastRank(std::string_view board) const {
  const auto it = ranks_.find(board);
  return it == ranks_.end() ? 0 : it->second;
}

void ScoreClient::Submit(std::string_view board, int32_t score, std::span<const uint8_t> replay) {
  if (!ValidBoard(board) || score <= 0) return;
  if (replay.size() > kMaxReplayBytes) {
    engine::Log::Line("scoreboard: the session is too long to send (" +
                      std::to_string(replay.size()) + " bytes)");
    return;
  }
  // One entry per player and board counts, so a better run waiting to go
  // replaces the lower ones of its board that have not left yet.
  for (size_t i = queue_.size(); i-- > 0;) {
    // The front run is left alone while it is being sent, because OnSubmitted takes the front
    // entry to be the one answered. Going backwards keeps the indexes still to be visited valid
    // after an erase.
    const bool onItsWay = i == 0 && sendingId_ != 0;
    if (!onItsWay && queue_[i].board == board && queue_[i].score <= score)
      queue_.erase(queue_.begin() + std::ptrdiff_t(i));
  }
  if (queue_.size() >= kMaxQueued) {
    // The oldest waiting run that is not on its way makes room.
    const size_t drop = sendingId_ != 0 ? 1 : 0;
    // Guards the case where the run being sent is the only one queued, so that there is nothing
    // else to drop.
    if (drop < queue_.size()) {
      engine::Log::Line("scoreboard: too many runs waiting; the oldest (" + queue_[drop].board +
                        " " + std::to_string(queue_[drop].score) + ") is dropped");
      queue_.erase(queue_.begin() + std::ptrdiff_t(drop));
    }
  }
  queue_.push_back({std::string(board), score, Base64::Encode(replay), 0});
  int32_t& best = best_[std::string(board)];
  best = std::max(best, score);
  // Only today's and yesterday's daily bests matter; keep the file small.
  while (best_.size() > 8) {
    // Picks the smallest board name other than "alltime". Dates written year first sort as text in
    // calendar order, so "daily-2031-05-09" goes before "daily-2031-05-10".
    auto oldest = best_.end();
    for (auto it = best_.begin(); it != best_.end(); ++it)
      if (it->first != "alltime" && (oldest == best_.end() || it->first < oldest->first)) oldest = it;
    if (oldest == best_.end()) break;
    best_.erase(oldest);
  }
  Save();
  // A new run is worth a try now, even in the middle of a wait.
  nextAttemptMs_ = 0;
}

engine::OnlineBoard& ScoreClient::BoardFor(const std::string& board) {
  return boards_[board];
}

const engine::OnlineBoard& ScoreClient::Board(std::string_view board) const {
  if (server_.empty()) return kOffBoard;
  const auto it = boards_.find(board);
  return it == boards_.end() ? kIdleBoard : it->second;
}

void ScoreClient::Send(Kind kind, const std::string& board, engine::HttpRequest request) {
  const uint32_t id = nextId_++;
  // Id 0 is skipped when the counter wraps, because a sendingId_ of 0 means that no run is being
  // sent.
  if (nextId_ == 0) nextId_ = 1;
  inFlight_.push_back({id, kind, board});
  if (kind == Kind::Submit) sendingId_ = id;
  if (transport_) transport_->Start(id, std::move(request));
}

void ScoreClient::Fetch(std::string_view board) {
  if (server_.empty() || !ValidBoard(board)) return;
  const std::string name(board);
  for (const InFlight& f : inFlight_)
    if (f.kind != Kind::Submit && f.board == name) return;  // already asked
  engine::OnlineBoard& b = BoardFor(name);
  // Only the state changes here; the entries already held stay readable while the new ones load.
  b.state = engine::OnlineBoardState::Loading;
  ++b.version;
  Send(Kind::Top, name,
       {"GET", server_ + "/v1/boards/" + name + "?limit=" + std::to_string(kTopEntries), ""});
}

void ScoreClient::StartNextSubmission() {
  if (server_.empty() || queue_.empty() || sendingId_ != 0) return;
  const int64_t now = Now();
  // A wait longer than any we set means the clock was put back: try now.
  if (nextAttemptMs_ != 0 && now < nextAttemptMs_ && nextAttemptMs_ - now <= kLongestWaitMs) return;
  Queued& q = queue_.front();
  // Counted before the send, so Backoff sees 1 after the first failure and waits kFirstRetryMs.
  ++q.attempts;
  const json body = {{"player", playerId_},
                     {"name", name_},
                     {"board", q.board},
                     {"score", q.score},
                     {"replay", q.replay}};
  Send(Kind::Submit, q.board, {"POST", server_ + "/v1/runs", Dump(body)});
}

void ScoreClient::Backoff(int retryAfterSeconds) {
  const int attempts = queue_.empty() ? 1 : std::max(queue_.front().attempts, 1);
  int64_t wait = kFirstRetryMs;
  // Doubles once for each attempt after the first: the third failure waits four times
  // kFirstRetryMs, capped at kLongestRetryMs.
  for (int i = 1; i < attempts && wait < kLongestRetryMs; ++i) wait *= 2;
  wait = std::min(wait, kLongestRetryMs);
  // The server's own wait replaces ours when it gave one, but stays between one second and
  // kLongestWaitMs: a wait of 0 seconds becomes 1000 ms. A negative value means it gave none.
  if (retryAfterSeconds >= 0) wait = std::clamp<int64_t>(int64_t(retryAfterSeconds) * 1000, 1000, kLongestWaitMs);
  nextAttemptMs_ = Now() + wait;
}

void ScoreClient::OnSubmitted(const engine::HttpResponse& response) {
  // Released first, since whatever the outcome below the next StartNextSubmission must be free to
  // send.
  sendingId_ = 0;
  if (queue_.empty()) return;
  Queued& q = queue_.front();
  const int status = response.status;
  if (status == 200) {
    const json j = Parse(response.body);
    int rank = 0;
    if (j.is_object())
      if (const auto r = j.find("rank"); r != j.end() && r->is_number_integer())
        rank = int(std::clamp<int64_t>(r->get<int64_t>(), 0, INT32_MAX));
    ranks_[q.board] = rank;
    // `q` refers into the queue, so the result text, the log line and the board lookup all come
    // before the erase.
    lastResult_ = "accepted " + q.board + " " + std::to_string(q.score) + " rank " +
                  std::to_string(rank);
    engine::Log::Line("scoreboard: " + lastResult_);
    // What is on show is out of date now.
    if (auto it = boards_.find(q.board); it != boards_.end()) {
      // Idle tells readers to fetch the board again; nothing is fetched here.
      it->second.state = engine::OnlineBoardState::Idle;
      ++it->second.version;
    }
    queue_.erase(queue_.begin());
    nextAttemptMs_ = 0;
    offlineSaid_ = false;
    Save();
    return;
  }
  std::string message;
  const std::string code = ErrorCode(response.body, &message);
  if (status == 400 && code == "bad_name") {
    // The name is the player's to fix; the run is still good under the default.
    engine::Log::Line("scoreboard: the server does not take the name \"" + ForLog(name_) +
                      "\" (" + ForLog(message) + "); sending as " + DefaultName(playerId_));
    name_ = DefaultName(playerId_);
    nameChosen_ = false;
    Save();
    nextAttemptMs_ = 0;
    lastResult_ = "refused bad_name";
    return;
  }
  // These answers concern the run itself, so sending it again would not help. It is dropped and
  // the next one may go at once.
  if (status == 400 || status == 404 || status == 413 || status == 422) {
    lastResult_ = "refused " + (code.empty() ? std::to_string(status) : code);
    engine::Log::Error("scoreboard: the server refused the run (" + q.board + " " +
                       std::to_string(q.score) + "): " + ForLog(code) +
                       (message.empty() ? "" : ": " + ForLog(message)));
    queue_.erase(queue_.begin());
    nextAttemptMs_ = 0;
    Save();
    return;
  }
  // No answer, a server error, busy or rate limited: the run is fine, the moment is not.
  lastResult_ = status == 0 ? "offline" : "retry " + std::to_string(status);
  // A wait named by the server counts only for 429 and 503; for the rest -1 selects the doubling
  // wait.
  Backoff(status == 429 || status == 503 ? response.retryAfterSeconds : -1);
  // Logged once per outage rather than on each retry; an accepted run or a change of server arms
  // it again.
  if (!offlineSaid_) {
    offlineSaid_ = true;
    engine::Log::Line("scoreboard: cannot send to " + ForLog(server_) + " now (" +
                      (status == 0 ? ForLog(response.error) : "status " + std::to_string(status)) +
                      "); " + std::to_string(queue_.size()) + " run(s) wait for a later try");
  }
}

void ScoreClient::OnBoard(Kind kind, const std::string& board, const engine::HttpResponse& response) {
  engine::OnlineBoard& b = BoardFor(board);
  ++b.version;
  if (response.status != 200 || !ReadEntries(response.body, kind == Kind::Top ? b.top : b.around)) {
    // A failed Around request leaves the state alone, as the top entries are still good to show.
    if (kind == Kind::Top) b.state = engine::OnlineBoardState::Offline;
    return;
  }
  if (kind == Kind::Around) {
    // The top comes without ids, so the player's own row there is found by
    // its rank, name and score.
    for (const engine::OnlineEntry& mine : b.around)
      if (mine.me)
        for (engine::OnlineEntry& e : b.top)
          if (e.rank == mine.rank && e.name == mine.name && e.score == mine.score) e.me = true;
    return;
  }
  // The board is ready as soon as its top is in; the player's surroundings follow in a second
  // request. The old ones are cleared because they belong to the earlier top.
  b.state = engine::OnlineBoardState::Ready;
  b.around.clear();
  // Where the player stands, once they have sent anything to this board.
  if (best_.count(board))
    Send(Kind::Around, board, {"GET", server_ + "/v1/boards/" + board + "?around=" + playerId_, ""});
}

void ScoreClient::Pump() {
  uint32_t id = 0;
  while (transport_ && transport_->Poll(id, response_)) {
    const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [id](const InFlight& f) { return f.id == id; });
    if (it == inFlight_.end()) continue;  // for a server no longer ours
    // Taken out of the list before the handlers run, since OnBoard may call Send, which appends to
    // inFlight_ and could invalidate the iterator.
    const InFlight done = std::move(*it);
    inFlight_.erase(it);
    if (done.kind == Kind::Submit)
      OnSubmitted(response_);
    else
      OnBoard(done.kind, done.board, response_);
  }
  // Comes after the answers are handled, so a run that has just been answered makes way for the
  // next one in the same call.
  StartNextSubmission();
}

}  // namespace game
