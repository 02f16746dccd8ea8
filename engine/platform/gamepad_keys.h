#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/platform/input_event.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// Game controllers through SDL's controller mapping database, as the keys the game already
// knows: the left stick and the D-pad are the arrows (turn, thrust and brake; move the menus'
// focus), A is Space (a nuke; presses the focused control), B is Escape (back), Start the
// pause key (never back, so it cannot leave the game from the home screen), and the shoulder
// buttons are keys of their own (the carousel). Controllers come and go while the game runs;
// a controller's key is released when it goes. Several controllers share the keys.
class GamepadKeys {
public:
    GamepadKeys();
    ~GamepadKeys();
    GamepadKeys(const GamepadKeys&) = delete;
    GamepadKeys& operator=(const GamepadKeys&) = delete;

    // Adds the mappings of a gamecontrollerdb.txt (one controller a line) when the file
    // exists; returns how many were read, logging a damaged file.
    static int AddMappings(const std::filesystem::path& file);

    // Takes a controller event into key events; other events are left alone.
    void Take(const SDL_Event& event, std::vector<InputEvent>& events);

    // The stick's travel (of 32767) past which it presses an arrow, and back under which it
    // lets go: the gap keeps a stick held near the edge from chattering.
    static constexpr int kPressTravel = 16000, kReleaseTravel = 12000;

private:
    enum Direction { Left, Right, Up, Down, kDirections };
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::array<bool, kDirections> stick{}, dpad{};
        bool a = false, start = false, b = false, leftShoulder = false, rightShoulder = false;
    };
    void Open(int deviceIndex);
    void Close(int instanceId, std::vector<InputEvent>& events);
    void OnAxis(Pad& pad, int axis, int value, std::vector<InputEvent>& events);
    void OnButton(Pad& pad, int button, bool down, std::vector<InputEvent>& events);
    // Sends a key's change once every controller's part in it is summed.
    void Update(std::vector<InputEvent>& events);

    std::map<int, Pad> pads_;  // by SDL's instance id
    std::array<bool, static_cast<size_t>(Key::Count)> sent_{};
};

}  // namespace engine
