/*
 * Keeps a process-wide pointer to the latest application constructed, and clears it only when that
 * same object is destroyed.
 */
#include "engine/Application.h"

namespace eng {

Application* Application::s_instance = nullptr;

Application::Application() { s_instance = this; }
Application::~Application() {
  if (s_instance == this) s_instance = nullptr;
}
Application* Application::shared() { return s_instance; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace eng
