#pragma once
// The "Звуки" toggle of the main window, as the sound cues see it.

namespace krb::ui {

// The "Звуки" toggle as the cues see it.
class SoundSwitch {
public:
    virtual ~SoundSwitch() = default;
    virtual bool isOn() const = 0;
    virtual void setOn(bool on) = 0;
};

}  // namespace krb::ui
