/*
 * Holds the help page as one raw string, together with its path.
 */
#pragma once

namespace vantelo::sandbox {

inline constexpr char kHelpPath[] = "/mu/help/help.html";

// Flood::appliedToPage() searches for the plain opening and closing body tags; with an attribute
// on the opening one, it would return the page unchanged.
inline constexpr char kHelpPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>帮助</title>
<style>h3 { color: #2f2f2f; margin-bottom: 0 } p { color: #7a7e85; margin-top: 6px; line-height: 120% }</style>
</head>
<body>
<h3>如何刷卡收款？</h3>
<p>在首页点“刷卡”，输入金额，连接刷卡器后请顾客刷卡或插卡、输入密码并签名。</p>
<h3>不确定一笔交易是否成功？</h3>
<p>请先在“账单”中查询，不要重复收款。</p>
<h3>如何更换结算卡？</h3>
<p>进入“账户信息 → 修改账户信息”。已开通的商户提交申请并通过审核后，新卡生效。</p>
<h3>为什么要实名认证？</h3>
<p>认证用于确认银行卡由持卡人本人使用，不会扣任何费用。</p>
<h3>如何提现？</h3>
<p>在首页点“提现”，输入结算卡后六位和小票上的参考号，再把小票和银行卡放在一起拍照提交。</p>
</body>
</html>
)";

}  // namespace vantelo::sandbox
