#pragma once
// The application the director runs. The game derives its one application object
// from it; shared() returns that instance.
namespace eng {

class Application {
 public:
  Application();
  virtual ~Application();

  static Application* shared();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}

  // Runs launching (the host and the renderer start-up call it once).
  int run();

 private:
  static Application* s_instance;
};

}  // namespace eng
