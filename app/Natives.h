#pragma once
// What the exported Java natives do, callable without a Java VM (host, tests); the
// exports themselves, the store's too, are in Natives.cpp.
// Billing and activity natives may arrive on any thread: they only hand their
// values to the frame thread.
#include <string>

namespace natives {

void resultNoPayloadInAppPayment(int result);
void resultInAppPayment(int result, const std::string& purchaseData);
void resultInAppConsume(bool success, const std::string& result);
void resultYetNotConsumeItem(bool is, const std::string& result);
void callRankingScene();
void exitGame();
void gameExitFinished();
void enterBackground();
void enterForeground();

}  // namespace natives
