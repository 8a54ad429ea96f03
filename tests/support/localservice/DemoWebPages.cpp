/*
 * Builds the demo service's HTML pages as byte strings and answers their addresses through two
 * endpoints handed to LocalDemoService. The pages share one head, whose script sends requests to
 * the hosting client as JSON through window.jsobject, and they take answers back in functions such
 * as getResult() as base64 text. Registration and password pages, with the call that registers a
 * company, go in as public endpoints because their reader has no token yet. The post pages go in
 * as signed-in endpoints. Registration writes into the service's list of people, so the new
 * account can sign in at once.
 */
#include "tests/support/localservice/DemoWebPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {
// Markup in front of each page body, with %TITLE% filled in by page(). ask() wraps a call as
// apiName, type and params, and returns false when the page runs without window.jsobject, as in a
// plain browser. b64() goes through escape() and decodeURIComponent() because atob() yields one
// character per byte: the bytes C3 A9 become "%C3%A9" and then "é", where atob() alone would give
// two wrong characters.
const char* const kPageHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%TITLE%</title><style>"
    "body{font-family:'Noto Sans CJK SC','WenQuanYi Micro "
    "Hei',sans-serif;margin:18px;color:#333;background:#F8F8F8}"
    "h2{font-size:18px;color:#1f6fb2}label{display:block;margin:8px 0 2px}"
    "input{width:90%;padding:5px;border:1px solid #bbb}button{margin-top:14px;padding:6px 20px;"
    "background:#1f8fe6;color:#fff;border:0}#msg{color:#c0392b;margin-top:10px}"
    ".post{background:#fff;margin:8px 0;padding:8px;border-left:3px solid #1f8fe6}</style>"
    "<script>"
    "function b64(s){return decodeURIComponent(escape(atob(s)));}"
    "function ask(api,params){return "
    "window.jsobject?jsobject.notify(JSON.stringify({apiName:api,type:'page',params:params})):false;}"
    "function enc(s){return encodeURIComponent(s);}"
    "function showWatting(s){document.getElementById('msg').innerText=b64(s)=='1'?'请稍候…':'';}"
    "</script></head><body>";

// Title and body go in as markup exactly as they stand, so callers pass finished HTML. The title
// is replaced before the body is appended, so a "%TITLE%" inside a body would stay untouched.
QByteArray page(const char* title, const QByteArray& body) {
    return QByteArray(kPageHead).replace("%TITLE%", title) + body + "</body></html>";
}

// The charset is named in the header as well as in the page head, since the pages carry Chinese
// text as UTF-8 bytes.
HttpTestReply html(const QByteArray& body) {
    HttpTestReply r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return r;
}

QByteArray jsonText(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
} // namespace

// register() stops with a message unless company, account and password are filled in; the name may
// stay empty. It keeps the account in pending, because the service's reply carries no password,
// and posts the form through ask(). enc() protects the separators of the form body: the password
// "a&b" travels as "a%26b". getResult() reads action and replydata, and passes pending on with
// loginAfterReg only when result is 0; otherwise it shows msg or a general failure text.
QByteArray DemoWebPages::registrationPage() {
    return page(
        "注册新企业",
        "<h2>注册新企业</h2>"
        "<label>企业名称</label><input id=\"comp\" value=\"\">"
        "<label>您的姓名</label><input id=\"nick\">"
        "<label>登录账号（手机或邮箱）</label><input id=\"login\">"
        "<label>登录密码</label><input id=\"pwd\" type=\"password\">"
        "<div><button id=\"reg\" onclick=\"register()\">立即注册</button></div><div id=\"msg\"></div>"
        "<script>"
        "var pending=null;"
        "function register(){var "
        "c=document.getElementById('comp').value,n=document.getElementById('nick').value,"
        "l=document.getElementById('login').value,p=document.getElementById('pwd').value;"
        "if(!c||!l||!p){document.getElementById('msg').innerText='请填写企业名称、账号和密码';return;}"
        "pending={id:l,password:p};"
        "ask('client_http_agent',{url:'/api/comp/register.json',type:'post',action:'register',page:'reg',"
        "param:'comp_name='+enc(c)+'&nick_name='+enc(n)+'&login_name='+enc(l)+'&password='+enc(p)});}"
        "function getResult(s){var a=JSON.parse(b64(s));var r=a.replydata||{};"
        "if(a.action=='register'&&r.result==0&&pending){ask('loginAfterReg',pending);}"
        "else{document.getElementById('msg').innerText=r.msg||'注册失败';}}"
        "</script>");
}

// Makes no request to the service: both buttons only speak to the client, and the first hands the
// typed account back with the login call.
QByteArray DemoWebPages::passwordPage() {
    return page(
        "找回密码",
        "<h2>找回密码</h2><p>请输入您的登录账号，我们会把重置密码的短信发送到绑定的手机。</p>"
        "<label>登录账号</label><input id=\"login\">"
        "<div><button onclick=\"ask('login',{id:document.getElementById('login').value})\">返回登录</button>"
        "<button onclick=\"ask('close_win',{})\">关闭</button></div><div id=\"msg\"></div>");
}

// load() asks for the list and render() rebuilds it from nothing. A vote reply is not rendered; it
// triggers load(), so the new counts come from the service. Vote buttons appear only while voted
// is unset, and each keeps its own option through the forEach closure. shownPosts() reads the
// counts back from the displayed page as JSON: parseInt() turns " 3 票 " into 3, so the number must
// stay first in that text. refreshLoad is also the function name that the assessment editor passes
// to refresh_preview.
QByteArray DemoWebPages::postBarPage() {
    // Every server text goes in as text, never as markup.
    return page("帖吧",
                "<h2>同事圈</h2><div id=\"bar\">"
                "<button id=\"new-DEF\" onclick=\"newPost('DEF')\">新鲜事</button> "
                "<button id=\"new-NOTICE\" onclick=\"newPost('NOTICE')\">公司公告</button> "
                "<button id=\"new-VOTE\" onclick=\"newPost('VOTE')\">投票</button> "
                "<button id=\"new-ACTIVITY\" onclick=\"newPost('ACTIVITY')\">活动报名</button> "
                "<button id=\"new-post\" onclick=\"newPost('')\">发帖</button></div>"
                "<div id=\"list\"></div><div id=\"msg\"></div>"
                "<style>.option{margin:4px 0}.option button{margin:0 0 0 8px;padding:1px 12px}#bar "
                "button{margin:4px 4px 8px 0}</style>"
                "<script>var names=[];var kinds={DEF:'新鲜事',NOTICE:'公告',VOTE:'投票',ACTIVITY:'活动'};"
                "function getClientData(s){names=JSON.parse(b64(s)).allApiName||[];}"
                "function newPost(t){ask('create_new_post',t?{type:t}:{});}"
                "function "
                "load(){ask('client_http_agent',{url:'/api/post/"
                "list.json',type:'get',action:'list',page:'post',param:'page=1'});}"
                "function refreshLoad(){load();}"
                "function "
                "vote(id,order){ask('client_http_agent',{url:'/api/post/"
                "vote.json',type:'post',action:'vote',page:'post',"
                "param:'post_id='+enc(id)+'&item_order='+enc(order)});}"
                "function el(tag,cls,text){var e=document.createElement(tag);if(cls)e.className=cls;"
                "if(text!==undefined)e.textContent=String(text);return e;}"
                "function render(l){var box=document.getElementById('list');box.innerHTML='';"
                "l.forEach(function(p){var d=el('div','post');d.setAttribute('data-id',String(p.uuid||''));"
                "d.appendChild(el('span','kind',(kinds[p.post_type]||'')+' "
                "'));d.appendChild(el('b','title',p.title||''));"
                "d.appendChild(el('span','author',' "
                "'+(p.author_name||'')));d.appendChild(el('div','summary',p.summary||''));"
                "(p.items||[]).forEach(function(o){var "
                "r=el('div','option');r.appendChild(el('span','detail',o.detail||''));"
                "r.appendChild(el('span','count',' '+(o.count||0)+' 票 '));if(!p.voted){var "
                "b=el('button','vote','投票');"
                "b.onclick=function(){vote(p.uuid,o.order_num);};r.appendChild(b);}d.appendChild(r);});"
                "if(p.post_type=='ACTIVITY')d.appendChild(el('div','limit',p.is_activity_limited?'限 "
                "'+p.activity_limit_num+' 人':'人数不限'));"
                "box.appendChild(d);});}"
                "function getResult(s){var a=JSON.parse(b64(s));var r=a.replydata||{};"
                "document.getElementById('msg').textContent=r.result==0?'':(r.msg||'');"
                "if(a.action=='vote'){load();return;}render(r.list||[]);}"
                "function shownPosts(){var out=[];var ps=document.querySelectorAll('.post');for(var "
                "i=0;i<ps.length;i++){"
                "var c=[];var cs=ps[i].querySelectorAll('.count');for(var "
                "j=0;j<cs.length;j++)c.push(parseInt(cs[j].textContent,10));"
                "out.push({id:ps[i].getAttribute('data-id'),title:ps[i].querySelector('.title').textContent,"
                "counts:c});}"
                "return JSON.stringify(out);}"
                "window.onload=load;"
                "</script>");
}

// The post number comes from the page's own query: "?a=1&post_id=7" gives "7", and a query without
// post_id gives an empty number. It is written through innerText, so markup in the query is shown
// and not run. The sentence after it is the same for every post.
QByteArray DemoWebPages::postDetailPage() {
    return page("帖子详情",
                "<h2 id=\"title\">帖子详情</h2><div class=\"post\" id=\"body\"></div><div id=\"msg\"></div>"
                "<div><button onclick=\"ask('close_win',{})\">关闭</button></div>"
                "<script>"
                "function getClientData(s){}"
                "var id=(location.search.match(/[?&]post_id=([^&]*)/)||[])[1]||'';"
                "window.onload=function(){document.getElementById('body').innerText="
                "'帖子编号 '+decodeURIComponent(id)+'：周五下午三点，三楼会议室开本周例会，请准时参加。';};"
                "</script>");
}

// Opens the file-local page() to other page classes; DemoWorkPages builds all its pages through
// it.
QByteArray DemoWebPages::pageWith(const char* title, const QByteArray& body) { return page(title, body); }

HttpTestReply DemoWebPages::htmlReply(const QByteArray& body) { return html(body); }

// The service is the QObject parent and so deletes this object. The endpoints do not capture this;
// they need only the static page builders and, for registration, the service that stores them.
DemoWebPages::DemoWebPages(LocalDemoService* service) : QObject(service) {
    service->addPublicEndpoints([service](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        if (req.path == QLatin1String("/qtask/reg/index.html")) {
            out = html(registrationPage());
            return true;
        }
        if (req.path == QLatin1String("/qtask/html/quorvaneQT/password.html")) {
            out = html(passwordPage());
            return true;
        }
        // Returning false passes the request on to the next public endpoint, and after the last
        // one to the sign-in check.
        if (req.path != QLatin1String("/qtask/api/comp/register.json"))
            return false;
        // The account is trimmed here just as loginReply() trims what is typed at sign-in. The
        // password is kept exactly as sent, because sign-in compares it exactly.
        const QString login = req.formValue(QStringLiteral("login_name")).trimmed();
        const QString password = req.formValue(QStringLiteral("password"));
        const QString comp = req.formValue(QStringLiteral("comp_name")).trimmed();
        QJsonObject reply;
        // The page makes the same check, but a request can arrive without it. Here a company name
        // of blanks alone counts as empty too.
        if (login.isEmpty() || password.isEmpty() || comp.isEmpty()) {
            reply = {{"result", 1}, {"msg", QStringLiteral("请填写企业名称、账号和密码")}};
        } else if (service->findByAccount(login)) {
            // The search covers login names, mail addresses and mobiles, so a new account cannot
            // take a name that already leads to somebody else.
            reply = {{"result", 1}, {"msg", QStringLiteral("该账号已注册")}};
        } else {
            DemoPerson p;
            p.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Numbers follow the size of the list: with the four seeded people the first
            // registration gets 90004 and the next 90005. They stay distinct as long as the list
            // only grows.
            p.id = 90000 + service->people().size();
            p.loginName = login;
            p.password = password;
            p.nickName = req.formValue(QStringLiteral("nick_name")).trimmed();
            if (p.nickName.isEmpty())
                p.nickName = login;
            p.color = QStringLiteral("#3a7bd5");
            // first() must not be called on an empty list. Without departments the person simply
            // belongs to none.
            if (!service->departments().isEmpty())
                p.deptId = service->departments().first().uuid;
            p.jobName = QStringLiteral("企业管理员");
            // Comes after all fields are set, because addPerson() stores a copy and passes the
            // account to the message server at once.
            service->addPerson(p);
            reply = {{"result", 0}, {"id", login}};
        }
        // Refusals and success leave by the same route; the page tells them apart by result alone.
        out = HttpTestReply::json(jsonText(reply));
        return true;
    });
    // These two pages are reached only after onRequest() has matched a token to a person.
    service->addEndpoints([](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        if (req.path == QLatin1String("/qtask/face/modules/post/index.html")) {
            out = html(postBarPage());
            return true;
        }
        if (req.path == QLatin1String("/qtask/face/modules/post/detail.html")) {
            out = html(postDetailPage());
            return true;
        }
        return false;
    });
}
