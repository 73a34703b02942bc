/*
 * Builds the login form's views once, with fixed positions, and keeps them as shared pointers that
 * the controller reads and wires. The constructor makes the segment, table, cover and cells; rows
 * then gives the cells in table order and fields gives the text fields. The form holds no login
 * state of its own: setDynamicCode, setSaveButton and setModeIcon only draw what they are told,
 * and the caller remembers whether a switch is on. The views aren't put into a parent here, apart
 * from those inside the header and cells.
 */
#include "trade/framework/SMLoginForm.h"

#include "gfx/Image.h"
#include "shell/kpMCSegmentControl.h"
#include "trade/framework/Utility.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace {

constexpr double kCaptionX = 10;
constexpr double kCaptionWidth = 80;
constexpr double kValueX = 95;
constexpr double kValueWidth = 205;
// 42 - 2 = 40. SMLoginViewController gives the table the same height for each row, so a cell's
// contents fill its row exactly.
constexpr double kCellHeight = SMLoginForm::kRowHeight - 2;

const gfx::Color kCellColor = gfx::Color::rgb255(34, 34, 38);
const gfx::Color kCaptionColor = gfx::Color::white(0.85);

// Makes a new cell on each call. The form keeps its cells instead of recycling them, so typed text
// and switch pictures live in the cells and outlast a table reload.
std::shared_ptr<ui::TableViewCell> cell() {
    auto made = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    made->setFrame({0, 0, SMLoginForm::kTableWidth, kCellHeight});
    made->setBackgroundColor(kCellColor);
    made->contentView().setBackgroundColor(kCellColor);
    made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return made;
}

// The clear background lets the colour of the cell or header behind the text show through.
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, gfx::Color color, double size,
                                 bool bold = false) {
    auto made = ui::View::create<ui::Label>(frame);
    made->setText(text);
    made->setTextColor(color);
    made->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    made->setBackgroundColor(gfx::Color::clear());
    return made;
}

std::shared_ptr<ui::Label> caption(ui::TableViewCell& row, const std::string& text) {
    auto made = label({kCaptionX, 0, kCaptionWidth, kCellHeight}, text, kCaptionColor, 16);
    row.contentView().addSubview(made);
    return made;
}

// Capitalisation and correction are off because accounts and codes must reach the controller's
// input rules as they were typed.
std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const std::string& placeholder) {
    auto made = ui::View::create<ui::TextField>(frame);
    made->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    made->setPlaceholder(placeholder);
    made->setFont(gfx::Font::system(16));
    made->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    made->setReturnKeyType(ui::ReturnKeyType::Next);
    made->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    made->setAutocorrectionType(ui::TextAutocorrectionType::No);
    return made;
}

// Sets no picture and keeps no on or off state. The two switches get their pictures from
// setSaveButton and setDynamicCode, while the captcha button stays without one so the image under
// it can be seen.
std::shared_ptr<ui::Button> pictureSwitch(const gfx::Rect& frame) {
    auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
    made->setFrame(frame);
    return made;
}

} // namespace

SMLoginForm::SMLoginForm() {
    m_tradeTypeSegmented = std::make_shared<kpMCSegmentControl>(std::vector<std::string>{"普通交易", "融资融券"});
    m_tradeTypeSegmented->setFrame({2, 2, kTableWidth - 4, kSegmentHeight - 4});
    m_tradeTypeSegmented->setUnselectedBackgroundColor(gfx::Color::white(0.435));
    m_tradeTypeSegmented->setUnselectedGradientBottomColor(gfx::Color::white(0.043));
    m_tradeTypeSegmented->setSelectedBackgroundColor(gfx::Color::rgba(0.188, 0.4, 0.82));
    m_tradeTypeSegmented->setSelectedGradientBottomColor(gfx::Color::rgba(0, 0.2, 0.365));
    m_tradeTypeSegmented->setFont(gfx::Font::system(15));
    m_tradeTypeSegmented->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
    Utility::setLayer(*m_tradeTypeSegmented, gfx::Color::black(), 6, 2);

    _swordIconView = std::make_shared<ui::ImageView>(gfx::Image::named("swordRight.png"));
    _swordIconView->setFrame({kIconOrdinaryX, 5, 20, 20});
    // The icon lies over the segment, so it must let touches pass or a tap on it would not change
    // the mode.
    _swordIconView->setUserInteractionEnabled(false);

    m_tableView = ui::View::create<ui::TableView>(gfx::Rect{0, kSegmentHeight, kTableWidth, kTableHeight});
    m_tableView->setBackgroundColor(gfx::Color::black());
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The contents fit without scrolling: a header of 34 and eight rows of 40 make 354, within the
    // table's 429. Adding rows has to keep to that height, or the last ones can't be reached.
    m_tableView->setScrollEnabled(false);
    auto header = ui::View::create(gfx::Rect{0, 0, kTableWidth, kHeaderHeight});
    header->setBackgroundColor(gfx::Color::black());
    m_loginTitleLabel = label({0, 0, kTableWidth, kHeaderHeight}, "在线交易登录", gfx::Color::whiteColor(), 20, true);
    m_loginTitleLabel->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(m_loginTitleLabel);
    m_tableView->setTableHeaderView(header);

    // Spans the segment and the table, 35 + 429 = 464 high. It starts hidden, and the controller
    // shows it while a field is edited to catch taps beside the fields.
    m_hideView = ui::View::create(gfx::Rect{0, 0, kTableWidth, kSegmentHeight + kTableHeight});
    m_hideView->setBackgroundColor(gfx::Color::clear());
    m_hideView->setHidden(true);

    const auto disclosure = ui::TableViewCellAccessoryType::DisclosureIndicator;

    m_loginTypeCell = cell();
    caption(*m_loginTypeCell, "账户类型");
    m_loginTypeLabel = label({kValueX, 0, kValueWidth - 20, kCellHeight}, "资金账号", gfx::Color::whiteColor(), 17);
    m_loginTypeCell->contentView().addSubview(m_loginTypeLabel);
    m_loginTypeCell->setAccessoryType(disclosure);

    m_branchCell = cell();
    caption(*m_branchCell, "营 业 部");
    m_branchLabel = label({kValueX, 0, kValueWidth - 20, kCellHeight}, "", gfx::Color::whiteColor(), 17);
    m_branchLabel->setAdjustsFontSizeToFitWidth(true);
    m_branchCell->contentView().addSubview(m_branchLabel);
    m_branchCell->setAccessoryType(disclosure);

    m_userNameCell = cell();
    // This caption is kept, unlike the other rows' captions, because the controller rewrites it
    // with the name of the chosen account kind.
    m_accountTypeLabel = caption(*m_userNameCell, "资金账号");
    m_userNameField = field({kValueX, 5, kValueWidth, 30}, "请输入账号");
    m_userNameCell->contentView().addSubview(m_userNameField);

    m_passwordCell = cell();
    caption(*m_passwordCell, "交易密码");
    m_passwordField = field({kValueX, 5, kValueWidth, 30}, "请输入交易密码");
    m_passwordField->setSecureTextEntry(true);
    m_passwordCell->contentView().addSubview(m_passwordField);

    m_verifyCell = cell();
    caption(*m_verifyCell, "验 证 码");
    // Narrower than the other fields to leave room for the picture: the field ends at 195 and the
    // picture runs from 204 to 300, where the full-width fields end too (95 + 205).
    m_verifyField = field({kValueX, 5, 100, 30}, "请输入验证码");
    m_verifyField->setFont(gfx::Font::system(14));
    m_verifyCell->contentView().addSubview(m_verifyField);
    m_verifyImgView = std::make_shared<ui::ImageView>(gfx::Rect{204, 5, 96, 30});
    m_verifyImgView->setBackgroundColor(gfx::Color::white(0.2));
    m_verifyImgView->setContentMode(ui::ContentMode::ScaleToFill);
    m_verifyCell->contentView().addSubview(m_verifyImgView);
    // The picture is also the button that fetches a new one.
    m_refreshVerifyButton = pictureSwitch({204, 5, 96, 30});
    // Added after the picture, so it lies in front of it and gets the touches.
    m_verifyCell->contentView().addSubview(m_refreshVerifyButton);

    m_saveCell = cell();
    m_saveButton = pictureSwitch({kValueX, 4, 33, 31});
    m_saveCell->contentView().addSubview(m_saveButton);
    m_saveCell->contentView().addSubview(
        label({kValueX + 40, 0, 160, kCellHeight}, "记住账号", gfx::Color::whiteColor(), 16));
    caption(*m_saveCell, "账号设置");

    m_dynamicCodeCell = cell();
    caption(*m_dynamicCodeCell, "动态口令");
    m_hideDynamicCodeBtn = pictureSwitch({139, 4, 33, 31});
    m_dynamicCodeCell->contentView().addSubview(m_hideDynamicCodeBtn);
    m_enableLabel = label({180, 0, 120, kCellHeight}, "启用动态口令", gfx::Color::whiteColor(), 16);
    m_dynamicCodeCell->contentView().addSubview(m_enableLabel);
    // Starts with no width; setDynamicCode gives it 118 when the switch is turned on.
    m_dynamicField = field({139, 5, 0, 30}, "动态口令");
    m_dynamicCodeCell->contentView().addSubview(m_dynamicField);

    m_loginBtnCell = cell();
    // cell() coloured both the cell and its content view, so both are painted over to make the
    // button stand on plain black.
    m_loginBtnCell->setBackgroundColor(gfx::Color::black());
    m_loginBtnCell->contentView().setBackgroundColor(gfx::Color::black());
    m_loginButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_loginButton->setFrame({40, 4, kTableWidth - 80, kCellHeight - 6});
    // The caps are half the picture's size on each side, so the rounded ends keep their shape when
    // the button is wider. Without the picture the button still shows its title.
    if (auto image = gfx::Image::named("btn_bs.png"))
        m_loginButton->setBackgroundImage(image->stretchable(image->size().width / 2, image->size().height / 2),
                                          ui::ControlState::Normal);
    m_loginButton->setTitle(std::string("登  录"), ui::ControlState::Normal);
    m_loginButton->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    m_loginButton->titleLabel().setFont(gfx::Font::boldSystem(18));
    m_loginBtnCell->contentView().addSubview(m_loginButton);

    // These must come last: they draw on the switches, the label and the dynamic field, which are
    // null until made above.
    setSaveButton(false);
    setDynamicCode(false);
}

// The branch row, when shown, is at index 1, and the controller inserts and deletes it at that
// place. The same cell objects come back on each call, so a row can be recognised by comparing
// pointers. There are eight rows with the branch and seven without.
std::vector<std::shared_ptr<ui::TableViewCell>> SMLoginForm::rows(bool withBranch) const {
    std::vector<std::shared_ptr<ui::TableViewCell>> out = {m_loginTypeCell};
    if (withBranch) out.push_back(m_branchCell);
    for (const auto& row : {m_userNameCell, m_passwordCell, m_verifyCell, m_saveCell, m_dynamicCodeCell,
                            m_loginBtnCell})
        out.push_back(row);
    return out;
}

// Plain pointers, good only while the form lives. The order follows the rows from top to bottom.
std::vector<ui::TextField*> SMLoginForm::fields() const {
    return {m_userNameField.get(), m_passwordField.get(), m_verifyField.get(), m_dynamicField.get()};
}

// The pressed picture is that of the other state, previewing what a tap will do. When on, the
// field takes 139 to 257 and the switch moves right to 260; when off, the switch returns to 139
// with its label beside it. Since only frames, pictures and visibility change, the controller can
// run this inside an animation.
void SMLoginForm::setDynamicCode(bool on) {
    const auto picture = gfx::Image::named(on ? "btn_selected.png" : "btn_unselected.png");
    const auto pressed = gfx::Image::named(on ? "btn_unselected.png" : "btn_selected.png");
    m_hideDynamicCodeBtn->setImage(picture, ui::ControlState::Normal);
    m_hideDynamicCodeBtn->setImage(pressed, ui::ControlState::Highlighted);
    if (on) {
        m_hideDynamicCodeBtn->setFrame({260, 4, 33, 31});
        m_enableLabel->setFrame({300, 0, 120, kCellHeight});
        m_enableLabel->setHidden(true);
        m_dynamicField->setFrame({139, 5, 118, 30});
    } else {
        m_hideDynamicCodeBtn->setFrame({139, 4, 33, 31});
        m_enableLabel->setFrame({180, 0, 120, kCellHeight});
        m_enableLabel->setHidden(false);
        m_dynamicField->setFrame({139, 5, 0, 30});
    }
    m_dynamicField->setHidden(!on);
    m_dynamicField->setText("");
}

// Draws the state only; the controller's _isSave holds it. As with the dynamic switch, the pressed
// picture is the opposite one.
void SMLoginForm::setSaveButton(bool on) {
    m_saveButton->setImage(gfx::Image::named(on ? "btn_selected.png" : "btn_unselected.png"),
                           ui::ControlState::Normal);
    m_saveButton->setImage(gfx::Image::named(on ? "btn_unselected.png" : "btn_selected.png"),
                           ui::ControlState::Highlighted);
}

// The segment starts at 2 and each half is 158 wide, so x 10 falls in the first half and 170 in
// the second, which starts at 160.
void SMLoginForm::setModeIcon(bool margin) {
    _swordIconView->setFrame({margin ? kIconMarginX : kIconOrdinaryX, 5, 20, 20});
}
