#pragma once
// The title's login session, for the scenes that look at it or end it (the logo, a
// logout). The same as IntroLayer's ConnectDone and ResetLoginSession.

// Whether this process logged in once.
bool LoginConnectDone();
// The next title logs in from the start.
void ResetLoginSession();
