/*
 * Turns SDL controller events into key events by keeping the state of each open controller and
 * sending the differences. Take routes an event to Open, Close, OnAxis or OnButton, which change
 * the entry in pads_ and then, where a key could be let go or pressed, run Update. Update works
 * out afresh which keys the controllers together want down, compares that with sent_ and appends a
 * KeyDown or KeyUp for each key that differs. Since sent_ is the record of what the game was last
 * told, the events must reach it in the order they were appended.
 */
#include "engine/platform/gamepad_keys.h"

#include <SDL.h>

#include "engine/platform/log.h"

namespace engine {
namespace {
// Indexed by Direction, so both must keep the order left, right, up, down.
constexpr Key kArrow[] = {Key::Left, Key::Right, Key::Up, Key::Down};
}  // namespace

GamepadKeys::GamepadKeys() {
    // A failure is logged and the game goes on without controllers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
    // Controllers plugged in before the start arrive as added events too.
}

GamepadKeys::~GamepadKeys() {
    // The handles belong to pads_ and are closed while the subsystem that made them is still up.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamepadKeys::AddMappings(const std::filesystem::path& file) {
    // With the error code a path that cannot be examined gives 0 here instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0) Log::Warning(file.string() + ": not read as controller mappings: " + SDL_GetError());
    return added < 0 ? 0 : added;
}

void GamepadKeys::Take(const SDL_Event& e, std::vector<InputEvent>& events) {
    switch (e.type) {
        // For an added device, which is a device index; in the other controller events it is the
        // instance id that keys pads_.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, events); break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto it = pads_.find(e.caxis.which); it != pads_.end()) OnAxis(it->second, e.caxis.axis, e.caxis.value, events);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto it = pads_.find(e.cbutton.which); it != pads_.end())
                OnButton(it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, events);
            break;
        default: break;
    }
}

void GamepadKeys::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    // Device indexes shift as controllers come and go, while the instance id stays the same for as
    // long as the device is connected.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {
        SDL_GameControllerClose(controller);  // opened twice hands back the same one
        return;
    }
    pads_[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void GamepadKeys::Close(int instanceId, std::vector<InputEvent>& events) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // The entry must be gone before this runs: keys held by this controller alone are then
    // released, and those another one also holds stay down.
    Update(events);
}

void GamepadKeys::OnAxis(Pad& pad, int axis, int value, std::vector<InputEvent>& events) {
    // The threshold depends on the present state. From rest, 16000 does not press and 16001 does;
    // once held, 13000 keeps the arrow down and 12000 releases it. Pressing one direction clears
    // its opposite, so a stick thrown from far right to far left never holds both.
    auto set = [&](Direction toward, Direction away, int travel) {
        bool& held = pad.stick[toward];
        held = held ? travel > kReleaseTravel : travel > kPressTravel;
        if (held) pad.stick[away] = false;
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        set(Right, Left, value);
        set(Left, Right, -value);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // The stick's y grows downwards.
        set(Down, Up, value);
        set(Up, Down, -value);
    } else {
        // Other axes, such as the right stick and the triggers, change no key.
        return;
    }
    Update(events);
}

// The D-pad is stored apart from the stick, so letting go of one does not release an arrow the
// other still holds.
void GamepadKeys::OnButton(Pad& pad, int button, bool down, std::vector<InputEvent>& events) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.dpad[Left] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.dpad[Right] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.dpad[Up] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.dpad[Down] = down; break;
        case SDL_CONTROLLER_BUTTON_A: pad.a = down; break;
        case SDL_CONTROLLER_BUTTON_START: pad.start = down; break;
        case SDL_CONTROLLER_BUTTON_B: pad.b = down; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: pad.leftShoulder = down; break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: pad.rightShoulder = down; break;
        default: return;
    }
    Update(events);
}

void GamepadKeys::Update(std::vector<InputEvent>& events) {
    std::array<bool, static_cast<size_t>(Key::Count)> want{};
    for (auto& [id, pad] : pads_) {
        for (int d = 0; d < kDirections; ++d)
            if (pad.stick[d] || pad.dpad[d]) want[static_cast<size_t>(kArrow[d])] = true;
        // The or keeps a press already found on another controller; a plain assignment would let
        // the last controller in the map decide.
        auto press = [&want](bool button, Key key) { want[static_cast<size_t>(key)] |= button; };
        press(pad.a, Key::Space);
        press(pad.b, Key::Escape);
        press(pad.start, Key::Pause);
        press(pad.leftShoulder, Key::ShoulderLeft);
        press(pad.rightShoulder, Key::ShoulderRight);
    }
    for (size_t k = 0; k < want.size(); ++k) {
        // Sending changes alone gives one KeyDown when two controllers hold A, and the KeyUp comes
        // when the second lets go.
        if (want[k] == sent_[k]) continue;
        sent_[k] = want[k];
        InputEvent event;
        event.type = want[k] ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = static_cast<Key>(k);
        events.push_back(event);
    }
}

}  // namespace engine
