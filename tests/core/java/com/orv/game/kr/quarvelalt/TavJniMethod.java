package com.orv.game.kr.quarvelalt;

// The second edition's bridge class: the same natives under another package.
public class TavJniMethod {
    public static native void resultNoPayloadInAppPayment(int result);
    public static native void resultInAppPayment(int result, String purchaseData);
    public static native void resultInAppConsume(boolean success, String result);
    public static native void resultYetNotConsumeItem(boolean is, String result);
    public static native void gameStartCallback();
    public static native void appExit();
}
