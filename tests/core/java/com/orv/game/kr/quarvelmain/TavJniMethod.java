package com.orv.game.kr.quarvelmain;

// Test stand-in of the app's bridge class: answers some static calls, lacks others.
public class TavJniMethod {
    public static native void resultNoPayloadInAppPayment(int result);
    public static native void resultInAppPayment(int result, String purchaseData);
    public static native void resultInAppConsume(boolean success, String result);
    public static native void resultYetNotConsumeItem(boolean is, String result);
    public static native void gameStartCallback();
    public static native void appExit();

    public static int getLanguage() { return 0; }
    // Wrong signature on purpose: the game asks for ()I.
    public static long getTelecom() { return 7L; }
    public static String getRegID() { return "push-1"; }
    // getAccessToken is missing on purpose.
    public static String getDeviceUniqueId() { throw new IllegalStateException("no device"); }
}
