package com.orv.game.kr.quarvelmain;

// Test stand-in of the app's activity class; records what the game asked for.
public class Quarvel {
    public static native void callRankingScene();
    public static native void Exit();

    public static StringBuilder calls = new StringBuilder();

    public static String getFacebookLoginId() { return "fb-77"; }
    public static boolean CheckFacebookLogin(int arg) { calls.append("check:").append(arg).append(';'); return true; }
    public static void UrlCall(String url) { calls.append("url:").append(url).append(';'); }
    public static void callBuyItem(int product, String payload) {
        calls.append("buy:").append(product).append(',').append(payload).append(';');
    }
    public static void callDisplayInterstitial() { calls.append("ad;"); }
    // callLoadInterstitialAds is missing on purpose.
}
