// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// A child process started with fork and exec, so that a test can signal it and wait for it
// with a bound. Its output goes to `log`.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& log,
                 const std::vector<std::string>& environment = {}) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1), dup2(out, 2);
        for (const std::string& assignment : environment) putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ~ChildProcess() {
        if (running()) kill(pid_, SIGKILL), Wait(std::chrono::seconds(5));
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && status_ < 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // The processor time it has used, user and system, in seconds.
    double CpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 15 && in >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stol(field);
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The exit status, or -1 while it still runs after `bound`; 128 + N after signal N.
    int Wait(std::chrono::milliseconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (running()) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else if (std::chrono::steady_clock::now() > until) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// A private X server for one test (Xvfb on a display number it picks itself), with a client
// connection of the test's own, its one screen `screen` (WIDTHxHEIGHTxDEPTH). `available()` is
// false when Xvfb is not installed.
class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::filesystem::path& folder, const std::string& screen = "1920x1080x24") {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        const auto log = folder / "xvfb.log";
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen,
                                     "-nolisten", "tcp"},
            log);
        close(pipeEnds[1]);
        char number[16] = {};
        const ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
        close(pipeEnds[0]);
        if (got <= 0) return;
        name_ = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
        display_ = XOpenDisplay(name_.c_str());
    }
    ~XvfbDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }
    Display* client() const { return display_; }
    ChildProcess& server() { return *server_; }
    // Ends the server under the game; the test's own connection goes first, quietly.
    void Kill() {
        XCloseDisplay(display_);
        display_ = nullptr;
        server_->Signal(SIGKILL);
        server_->Wait(std::chrono::seconds(5));
    }

    // The mapped top-level window titled `title`, waited for up to `bound`; 0 if none came.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds bound) const {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            if (Window found = Find(title)) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    // A key pressed and released in `window`, as the server would deliver it.
    void PressKey(Window window, KeySym key) const {
        XKeyEvent event{};
        event.display = display_;
        event.window = window;
        event.root = DefaultRootWindow(display_);
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(display_, key);
        for (int type : {KeyPress, KeyRelease}) {
            event.type = type;
            // Times of their own, as the server's would be: a release and a press at one time
            // read as a held key repeating.
            event.time = sentTime_ += 10;
            XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                       reinterpret_cast<XEvent*>(&event));
        }
        XSync(display_, False);
    }

    // The close request a window manager sends when the player closes the window.
    void RequestClose(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XSync(display_, False);
    }

private:
    // Under a window manager the game's window is a child of the manager's frame, so the
    // search goes a few levels down.
    Window Find(const std::string& title, Window under = 0, int depth = 3) const {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(display_, under ? under : DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display_, children[i], &name) && name && title == name &&
                XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            if (name) XFree(name);
            if (!found && depth > 1) found = Find(title, children[i], depth - 1);
        }
        if (children) XFree(children);
        return found;
    }

    std::unique_ptr<ChildProcess> server_;
    mutable Time sentTime_ = 0;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace testing_support
