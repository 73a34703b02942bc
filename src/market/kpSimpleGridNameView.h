#pragma once

#include "ui/View.h"

#include <optional>
#include <string>

// The name cell of a row of the JSON quote grid: the name in the name
// colour, the code below it.
class kpSimpleGridNameView : public ui::View {
public:
    explicit kpSimpleGridNameView(const gfx::Rect& frame = {});

    const std::optional<std::string>& nameStr() const { return nameStr_; }
    void setNameStr(std::optional<std::string> name);
    const std::optional<std::string>& codeStr() const { return codeStr_; }
    void setCodeStr(std::optional<std::string> code);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::optional<std::string> nameStr_;
    std::optional<std::string> codeStr_;
};
