#pragma once
// The store natives of the app's activity, callable without a Java VM (host, tests);
// app/Natives.cpp exports them to Java.
// They may arrive on any thread: each hands its call to the frame thread, where it
// reaches the top-up layer (tag 15) if that runs, and does nothing otherwise.
#include <string>

namespace natives {

void billingOnPurchase(const std::string& a, const std::string& b);
void billingOnConsume(const std::string& result);
void billingCancel();
void billingOnGetRemainTranction(const std::string& a, const std::string& b);
void billingOnGetRemainTranctionFinsh();

}  // namespace natives
