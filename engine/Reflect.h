#pragma once
// Fields and operations registered by name, so the console can read, set and
// call them. A component lists them in Reflect(); the console walks the list.
// Values travel as JSON: numbers, bools, strings, object names, arrays.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Floats print with the shortest text that reads back as the same float.
inline Json FloatJson(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return Json(d);
}

struct Material;
class Renderer;
struct AudioClip;

// ---- values to JSON ----
inline Json ToJson(int v) { return Json(v); }
inline Json ToJson(long long v) { return Json(v); }
inline Json ToJson(float v) { return FloatJson(v); }
inline Json ToJson(double v) { return Json(v); }
inline Json ToJson(bool v) { return Json(v); }
inline Json ToJson(const std::string& v) { return Json(v); }
inline Json ToJson(const Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }
inline Json ToJson(const Vec4& v) {
  return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
}
inline Json ToJson(const RoutineHandle& h) { return Json(bool(h)); }
inline Json ToJson(GameObject* o) { return o ? Json(o->Name()) : Json(nullptr); }
template <class T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
Json ToJson(T* c) {
  return c ? Json(c->Object().Name()) : Json(nullptr);
}
template <class T>
Json ToJson(const std::shared_ptr<T>& p) {
  if constexpr (requires { p->name; })
    return p ? Json(p->name) : Json(nullptr);
  else
    return Json(bool(p));
}
template <class T>
Json ToJson(const std::vector<T>& v) {
  Json a = Json::array();
  for (const auto& e : v) a.push_back(ToJson(e));
  return a;
}
template <class K, class V>
Json ToJson(const std::map<K, V>& m) {
  Json o = Json::object();
  for (const auto& [k, v] : m) o[std::to_string(k)] = ToJson(v);
  return o;
}
inline Json ToJson(const std::vector<bool>& v) {
  Json a = Json::array();
  for (bool b : v) a.push_back(b);
  return a;
}

// How much of a word of the input an error echoes, in bytes.
inline constexpr size_t kEchoLimit = 64;

// Text from the input as an error shows it: at most limit bytes, then "...",
// never cut inside a UTF-8 character.
inline std::string CutForEcho(std::string_view text, size_t limit = kEchoLimit) {
  if (text.size() <= limit) return std::string(text);
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// The largest element a vector takes from the console. Vectors are positions
// and velocities: a float beyond this has steps coarser than a tenth of a
// unit, and squared in a distance test it leaves the float range, so the
// physics turns it into infinities and NaNs.
inline constexpr float kMaxVectorElement = 1e6f;

// ---- whether a JSON number fits the value; true for other kinds ----
// (The kind is FromJson's business; this tells a wrong kind from a number too big.)
template <class T>
bool InRange(const Json&, const T&) {
  return true;
}
inline bool InRange(const Json& j, const int&) {
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (j.is_number_integer()) {
    const int64_t n = j.get<int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }
  return true;
}
inline bool InRange(const Json& j, const float&) {
  // Compared as a double: converting a double beyond the float range is undefined.
  return !j.is_number() || std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}
inline bool InRange(const Json& j, const double&) {
  return !j.is_number() || std::isfinite(j.get<double>());
}
inline bool InRange(const Json& j, const Vec3&) {
  if (!j.is_array()) return true;
  for (const Json& e : j)
    if (e.is_number() && !(std::fabs(e.get<double>()) <= double(kMaxVectorElement))) return false;
  return true;
}
template <class T>
bool InRange(const Json& j, const std::vector<T>&) {
  if (!j.is_array()) return true;
  const T element{};
  for (const Json& e : j)
    if (!InRange(e, element)) return false;
  return true;
}

// ---- JSON to values; false when the kind is wrong or the number does not fit ----
inline bool FromJson(const Json& j, int& v) {
  if (!j.is_number_integer() || !InRange(j, v)) return false;
  v = j.get<int>();
  return true;
}
inline bool FromJson(const Json& j, float& v) {
  if (!j.is_number() || !InRange(j, v)) return false;
  v = j.get<float>();
  return true;
}
inline bool FromJson(const Json& j, double& v) {
  if (!j.is_number() || !InRange(j, v)) return false;
  v = j.get<double>();
  return true;
}
inline bool FromJson(const Json& j, bool& v) {
  if (!j.is_boolean()) return false;
  v = j.get<bool>();
  return true;
}
inline bool FromJson(const Json& j, std::string& v) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}
inline bool FromJson(const Json& j, Vec3& v) {
  if (!j.is_array() || j.size() != 3 || !InRange(j, v)) return false;
  for (int i = 0; i < 3; ++i)
    if (!j[size_t(i)].is_number()) return false;
  v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}
template <class T>
bool FromJson(const Json& j, std::vector<T>& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    if (!j.is_array()) return false;
    std::vector<T> out;
    for (const auto& e : j) {
      T x{};
      if (!FromJson(e, x)) return false;
      out.push_back(x);
    }
    v = std::move(out);
    return true;
  } else {
    return false;
  }
}
template <class T>
bool FromJson(const Json&, T&) {
  return false;  // references and handles are set in the scene, not from the console
}

// ---- console arguments ----
inline bool ParseArg(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
inline bool ParseArg(std::string_view s, int64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
inline bool ParseArg(std::string_view s, float& v) {
  std::string tmp(s);
  char* end = nullptr;
  v = std::strtof(tmp.c_str(), &end);
  return !tmp.empty() && end == tmp.c_str() + tmp.size();
}
inline bool ParseArg(std::string_view s, bool& v) {
  if (s == "true" || s == "1") return v = true, true;
  if (s == "false" || s == "0") return v = false, true;
  return false;
}
inline bool ParseArg(std::string_view s, std::string& v) {
  v = std::string(s);
  return true;
}

struct FieldAccess {
  std::function<Json()> get;
  std::function<bool(const Json&)> set;  // false: wrong kind, out of range or not settable
  // False when a number in the value does not fit the field; empty: any fits.
  std::function<bool(const Json&)> inRange;
};

struct OpAccess {
  int arity = 0;
  // Returns an error text, or empty on success.
  std::function<std::string(const std::vector<std::string>&)> call;
};

class Reflector {
 public:
  virtual ~Reflector() = default;

  template <class T>
  void Field(std::string_view name, T& value) {
    FieldAccess a;
    a.get = [&value] { return ToJson(value); };
    a.set = [&value](const Json& j) { return FromJson(j, value); };
    a.inRange = [&value](const Json& j) { return InRange(j, value); };
    OnField(name, a);
  }
  // A read-only value computed on demand.
  void Value(std::string_view name, std::function<Json()> get) {
    OnField(name, FieldAccess{std::move(get), [](const Json&) { return false; }});
  }

  template <class C, class... A>
  void Op(std::string_view name, C* self, void (C::*fn)(A...)) {
    OpAccess op;
    op.arity = int(sizeof...(A));
    op.call = [self, fn](const std::vector<std::string>& args) -> std::string {
      if (args.size() != sizeof...(A))
        return "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
      return CallWith<C, std::decay_t<A>...>(self, fn, args, std::index_sequence_for<A...>{});
    };
    OnOp(name, op);
  }

 protected:
  virtual void OnField(std::string_view name, const FieldAccess& access) = 0;
  virtual void OnOp(std::string_view name, const OpAccess& op) = 0;

 private:
  template <class C, class... D, class F, size_t... I>
  static std::string CallWith(C* self, F fn, const std::vector<std::string>& args, std::index_sequence<I...>) {
    std::tuple<D...> values;
    bool ok = true;
    std::string bad;
    ((ok = ok && ParseArg(args[I], std::get<I>(values)), (!ok && bad.empty()) ? (void)(bad = args[I]) : (void)0),
     ...);
    if (!ok) return "bad argument '" + CutForEcho(bad) + "'";
    (self->*fn)(std::get<I>(values)...);
    return {};
  }
};

// Collects a component's fields and operations into maps (in declared order).
class FieldTable final : public Reflector {
 public:
  std::vector<std::pair<std::string, FieldAccess>> fields;
  std::vector<std::pair<std::string, OpAccess>> ops;

  const FieldAccess* FindField(std::string_view name) const {
    for (const auto& [n, a] : fields)
      if (n == name) return &a;
    return nullptr;
  }
  const OpAccess* FindOp(std::string_view name) const {
    for (const auto& [n, a] : ops)
      if (n == name) return &a;
    return nullptr;
  }

 protected:
  void OnField(std::string_view name, const FieldAccess& access) override {
    fields.emplace_back(std::string(name), access);
  }
  void OnOp(std::string_view name, const OpAccess& op) override { ops.emplace_back(std::string(name), op); }
};

}  // namespace engine
