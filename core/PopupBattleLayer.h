#pragma once
// The battle's server-error popups and their OK call-backs; the battle layer derives from it.
#include "engine/Layer.h"

class PopupBattleLayer : public eng::Layer {
 public:
  const char* className() const override { return "PopupBattleLayer"; }

  // Built once per scene: later polls that still see the dead socket add nothing.
  void DeConnectHttpProtocol();
  void errorPellmarkServer();
  void errorToken();
  void upgrade_this_app();

  void DeConnectHttpProtocolPopUpCallback(eng::Ref* sender);
  void replaceClosePopUpCallback(eng::Ref* sender);
  void replaceTokenPopUpCallback(eng::Ref* sender);
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void GuestPopUpCallback(eng::Ref* sender);

 protected:
  PopupBattleLayer() = default;
};
