#pragma once

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/ViewController.h"

// What a function that is not open yet says.
inline constexpr const char* kNotOpenText = "该功能暂未开放";

// The note line of such a page: a centred label across `width` at y, in the
// palette's memo colour, growing with its view's width.
std::shared_ptr<ui::Label> MakeNotOpenNote(double y, double width, const std::string& text = kNotOpenText);

// A page for a function that is not open yet: its title large, and the note
// below it, on black.
class kpNotOpenPage : public ui::ViewController {
public:
    explicit kpNotOpenPage(std::string title, std::string note = kNotOpenText);
    const std::string& note() const { return note_; }
    void loadView() override;

private:
    std::string note_;
};
