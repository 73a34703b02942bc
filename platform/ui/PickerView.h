#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class PickerView;

// Answers how many wheels (components) and rows a picker has.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

// Gives a picker's rows (as titles or views) and measures, and hears of
// selections. Only overridden members are used; the measures answer
// std::nullopt when not given. Not owned: the owner clears it
// (setDelegate(nullptr)) before it goes away.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<double> widthForComponent(PickerView& pickerView, int component) {
        return std::nullopt;
    }
    virtual std::optional<double> rowHeightForComponent(PickerView& pickerView, int component) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForRow(PickerView& pickerView, int row, int component) {
        return std::nullopt;
    }
    // A view for the row; reusingView is a view this component showed
    // before (or null).
    virtual std::shared_ptr<View> viewForRow(PickerView& pickerView, int row, int component,
                                             std::shared_ptr<View> reusingView) {
        return nullptr;
    }
    // The user turned a wheel to row (not called for selectRow).
    virtual void didSelectRow(PickerView& pickerView, int row, int component) {}
};

// Wheels of rows side by side; the row in the middle band of each wheel is
// its selection. A drag turns a wheel and it settles on the nearest row; a
// tap on a row above or below the band turns the wheel to it. Each change by
// the user calls didSelectRow.
class PickerView : public View {
public:
    PickerView();
    explicit PickerView(const gfx::Rect& frame);
    ~PickerView() override;

    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* delegate);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool on) { showsSelectionIndicator_ = on, setNeedsDisplay(); }

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    gfx::Size rowSizeForComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // -1 when the component has no rows (or does not exist).
    int selectedRowInComponent(int component) const;
    // Clamped to the component's rows; calls no delegate.
    void selectRow(int row, int component, bool animated);

    // The title a row shows (from the delegate), empty when none.
    std::string titleForRow(int row, int component) const;
    gfx::Rect rectForComponent(int component) const;

    static constexpr double kDefaultHeight = 216;
    static constexpr double kDefaultRowHeight = 44;

    void setFrame(const gfx::Rect& frame) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override;

private:
    struct Wheel {
        int rows = 0;
        int selected = -1;
        double offset = 0;                        // drag offset in points while turning
        std::vector<std::shared_ptr<View>> views; // shown row views
    };
    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    bool showsSelectionIndicator_ = false;
    std::vector<Wheel> wheels_;
    bool loaded_ = false;
    int dragWheel_ = -1;
    bool dragging_ = false;
    gfx::Point touchStart_;

    void load();
    void loadWheel(int component);
    void userSelect(int component, int row);
    int componentAt(gfx::Point p) const;
};

} // namespace ui
