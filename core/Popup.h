#pragma once
// The popups every scene shows (alert with OK, confirm with cancel and OK) and the
// spinning loading icon. The caller passes its layer, call-backs, z-orders and tags.
#include <string>

#include "engine/Layer.h"

namespace eng {
class Sprite;
}

// Node z-orders and tags of one popup. A tag of -1 leaves that node out of the tree lookups.
struct PopupIds {
  int z;
  int menuZ;
  int overlayTag;
  int frameTag;
  int labelTag;
  int menuTag;
};

// The generic server-error text of the popup a failed request ends in.
inline constexpr int kTextServerError = 42;

namespace popup_ids {
inline constexpr PopupIds kServerError{500000000, 500000000, 500000001, 500000002, 500000003, 500000004};
inline constexpr PopupIds kLobbyQuestion{1000010, 10000010, 41, 42, 43, 44};
inline constexpr PopupIds kLobbyGift{10000020, 10000020, 410, 420, 430, 441};
inline constexpr PopupIds kStageMessage{2000000, 2000000, -1, 110, 287, 2000};
inline constexpr PopupIds kPurchase{2000000, 2000000, 1240, 1241, 1242, 1243};
inline constexpr PopupIds kWeaponPurchase{3000000, 3000000, 3240, 3241, 3242, 3243};
}  // namespace popup_ids

inline constexpr const char* kPopupOverlay = "playscene_ui/pause/pause_black.png";
inline constexpr const char* kPopupAlertFrame = "popup/new_popup_check_alarm_frame.png";
inline constexpr const char* kPopupConfirmFrame = "popup/new_cancel_and_check_frame.png";
inline constexpr const char* kPopupOkNormal = "popup/new_ok_button_normal.png";
inline constexpr const char* kPopupOkPushed = "popup/new_ok_button_push.png";
inline constexpr const char* kPopupCancelNormal = "popup/new_cancel_button_normal.png";
inline constexpr const char* kPopupCancelPushed = "popup/new_cancel_button_push.png";
inline constexpr const char* kPopupButtonSound = "ui/EFF_UI_Button_OK";
inline constexpr int kLoadingIconTag = 2551;

// Overlay (when asked), alert frame, text and a lone OK button.
void showAlertPopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onOk,
                    const PopupIds& ids, bool overlay);
// Overlay, confirm frame, text, cancel on the left and OK on the right.
void showConfirmPopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onCancel,
                      eng::MenuSel onOk, const PopupIds& ids);
// The purchase question: overlay, alert frame, text and two buttons; the left one
// is OK or cancel as the scene wants (the shop puts cancel left, the battle OK).
void showPurchasePopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onCancel,
                       eng::MenuSel onOk, const PopupIds& ids, bool okOnLeft);
// The version popup: no overlay, frame z 1000010 tag 42, text and OK above it.
void showUpgradePopup(eng::Layer* layer, const std::string& text, eng::Ref* target, eng::MenuSel onOk);
// Removes the popup's nodes by their tags.
void removePopup(eng::Layer* layer, const PopupIds& ids);
// Disables every menu among the layer's children (and, with `on`, enables them again).
void setMenusEnabled(eng::Layer* layer, bool on);

// A new spinning icon at the centre; an icon the layer already holds under `tag` goes first.
eng::Sprite* showLoadingIcon(eng::Layer* layer, int z, int tag = kLoadingIconTag);

// The centre of the visible area.
eng::Vec2 visibleCentre();
