#pragma once
// An object's path: the names from its root down to it, joined by '/', with
// "[k]" after a name only where siblings share it (k counts them from 0 in
// child order, inactive ones too). Unlike an object id, a path does not move
// when objects are added elsewhere in the scene: it is how a recorded click
// finds its button again in another build, and how the console names an
// object below one of the same name.

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

// Appends the path of o to out (no allocation once out has the room).
void AppendObjectPath(const GameObject& o, std::string& out);
std::string ObjectPath(const GameObject& o);

// The object at path, live or not, or nullptr: a path that names nothing, or
// a name shared by siblings given without its index, finds nothing.
GameObject* FindByPath(const World& world, std::string_view path);

}  // namespace engine
