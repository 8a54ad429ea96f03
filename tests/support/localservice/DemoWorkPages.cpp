/*
 * Serves the fixed work-area pages of the demo company. The constructor builds each page once into
 * a map from path to HTML and registers a single signed-in endpoint that looks the request path up
 * there. Each page is wrapped by the local page(), which puts the shared table style in front and
 * leaves the rest to DemoWebPages. Buttons and links act only through the ask() bridge from that
 * common head. Nothing here is stored or changed by a request.
 */
#include "tests/support/localservice/DemoWorkPages.h"

#include <QMap>
#include <QString>

#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoWebPages.h"
#include "tests/support/localservice/LocalDemoService.h"

namespace {
// Goes into the body, after the style of the common head, so where both set the same property with
// equal weight the rule here wins.
const char* const kTable =
    "<style>table{width:100%;border-collapse:collapse;margin-top:10px;background:#fff}"
    "td,th{padding:6px 8px;border-bottom:1px solid #eee;text-align:left;font-size:13px}"
    "th{color:#777;font-weight:normal}a{color:#1f6fb2;cursor:pointer;text-decoration:none}"
    ".state{color:#e67e22}.done{color:#27ae60}.tool{margin:0 0 6px 0}</style>";

// Hides nothing from its callers but the table style; a body that skipped it would lose the
// colours of the state and done classes.
QByteArray page(const char* title, const QByteArray& body) {
    return DemoWebPages::pageWith(title, kTable + body);
}

// A link that asks the client to open a detail tab of the work area.
QByteArray detailLink(const char* viewType, const char* id, const char* title) {
    // The three values land inside single-quoted script text within a double-quoted attribute, so
    // none may contain either kind of quote. For "K-0301" with view "kpi_detail" the click runs
    // ask('link_to',{title:…,id:'K-0301',view:'kpi_detail'}). The QByteArray at the front is
    // needed because two plain char pointers cannot be added.
    return QByteArray("<a class=\"detail\" data-id=\"") + id + "\" onclick=\"ask('link_to',{title:'" + title +
           "',id:'" + id + "',view:'" + viewType + "'})\">" + title + "</a>";
}
} // namespace

// The line above the table is plain text and not counted from the rows, so a changed row needs
// that line checked by hand.
QByteArray DemoWorkPages::reportListPage() {
    return page(
        "工作总结",
        QByteArray("<h2>工作总结</h2><div class=\"tool\">本周应交 4 份，已交 3 份</div>"
                   "<table id=\"reports\"><tr><th>总结</th><th>提交人</th><th>提交时间</th><th>状态</th></tr>"
                   "<tr><td>") +
            detailLink("report_detail", "R-2026-11", "研发部第11周周报") +
            "</td><td>李娜</td><td>2026-03-13 17:40</td><td class=\"done\">已批阅</td></tr><tr><td>" +
            detailLink("report_detail", "R-2026-12", "市场部第11周周报") +
            "</td><td>刘洋</td><td>2026-03-13 18:05</td><td class=\"state\">待批阅</td></tr><tr><td>" +
            detailLink("report_detail", "R-2026-13", "二月工作月报") +
            "</td><td>王芳</td><td>2026-03-01 09:12</td><td class=\"done\">已批阅</td></tr></table>");
}

// Only the number varies: a query of "?report_id=R-2026-11" shows that number in front of the same
// sentence. Without report_id the number is empty. textContent keeps anything in the query from
// being read as markup.
QByteArray DemoWorkPages::reportDetailPage() {
    return page("工作总结详情",
                "<h2 id=\"title\">工作总结详情</h2><div class=\"post\" id=\"body\"></div>"
                "<script>var id=(location.search.match(/[?&]report_id=([^&]*)/)||[])[1]||'';"
                "window.onload=function(){document.getElementById('body').textContent='总结编号 "
                "'+decodeURIComponent(id)"
                "+'：本周完成任务看板改版与消息已读回执，下周联调文档中心上传。';};</script>");
}

// Rows open through link_to like the reports, while the button leaves it to the client to open the
// editor with create_new_kpi.
QByteArray DemoWorkPages::kpiListPage() {
    return page(
        "考核管理",
        QByteArray(
            "<h2>计划与考核</h2><div class=\"tool\"><button id=\"new-kpi\" "
            "onclick=\"ask('create_new_kpi',{kpitype:'1',winState:'normal'})\">新建考核表</button></div>"
            "<table "
            "id=\"kpis\"><tr><th>考核表</th><th>被考核人</th><th>周期</th><th>得分</th></tr><tr><td>") +
            detailLink("kpi_detail", "K-0301", "2026年第一季度研发考核") +
            "</td><td>王芳</td><td>2026-01 ~ 2026-03</td><td>进行中</td></tr><tr><td>" +
            detailLink("kpi_detail", "K-0302", "2026年第一季度市场考核") +
            "</td><td>刘洋</td><td>2026-01 ~ 2026-03</td><td>进行中</td></tr></table>");
}

// Serves both the new-table and the template editor, which differ only in title. The save button
// sends no field values; it only asks the client to have refreshLoad run elsewhere, so edits end
// with the page.
QByteArray DemoWorkPages::kpiEditorPage(const char* title) {
    return page(
        title,
        QByteArray("<h2>") + title +
            "</h2><label>考核项</label><input value=\"按期完成率\"><label>权重（%）</label><input "
            "value=\"40\">"
            "<div><button onclick=\"ask('refresh_preview',{function:'refreshLoad'})\">保存</button></div>");
}

// In each row the days present and the days of leave add up to 10, for example 9 and 1 or 8 and 2;
// keep that when changing a row.
QByteArray DemoWorkPages::hrPage() {
    return page(
        "人事行政",
        "<h2>人事行政</h2><div class=\"tool\">3 月考勤：应出勤 22 天</div>"
        "<table id=\"attendance\"><tr><th>姓名</th><th>部门</th><th>出勤</th><th>请假</th><th>迟到</th></tr>"
        "<tr><td>张伟</td><td>总经办</td><td>10</td><td>0</td><td>0</td></tr>"
        "<tr><td>李娜</td><td>研发部</td><td>9</td><td>1</td><td>0</td></tr>"
        "<tr><td>王芳</td><td>研发部</td><td>10</td><td>0</td><td>1</td></tr>"
        "<tr><td>刘洋</td><td>市场部</td><td>8</td><td>2</td><td>0</td></tr></table>");
}

// The state and done classes only colour the cell; no approval can be given from this page.
QByteArray DemoWorkPages::financePage() {
    return page(
        "财务审批",
        "<h2>财务审批</h2>"
        "<table "
        "id=\"approvals\"><tr><th>单号</th><th>申请人</th><th>事由</th><th>金额（元）</th><th>状态</th></tr>"
        "<tr><td>BX-0311</td><td>刘洋</td><td>上海客户拜访差旅</td><td>2,380.00</td><td "
        "class=\"state\">待审批</td></tr>"
        "<tr><td>BX-0307</td><td>王芳</td><td>测试手机采购</td><td>1,999.00</td><td "
        "class=\"done\">已通过</td></tr>"
        "<tr><td>BX-0302</td><td>李娜</td><td>团队建设聚餐</td><td>860.00</td><td "
        "class=\"done\">已通过</td></tr></table>");
}

// openProject() passes the page's own query on and adds the project: "?token=T" becomes
// "detail.html?token=T&project_id=P1". The token has to travel this way for the new window to pass
// the sign-in check. Since the id is joined with "&", this page must itself have been opened with
// a query. The detail address is not in the map below and is left to another endpoint.
QByteArray DemoWorkPages::projectListPage() {
    // The projects of the project API (DemoPostApi): every colleague sees the list, and the
    // detail, in a window of its own with this page's query, shows a project to its people only.
    return page(
        "项目",
        "<h2>项目</h2><table id=\"projects\"><tr><th>项目</th><th>负责人</th><th>进度</th></tr>"
        "<tr><td><a class=\"detail\" data-id=\"P1\" "
        "onclick=\"openProject('P1','官网改版')\">官网改版</a></td>"
        "<td>李娜</td><td>65%</td></tr>"
        "<tr><td><a class=\"detail\" data-id=\"P2\" "
        "onclick=\"openProject('P2','年度预算')\">年度预算</a></td>"
        "<td>刘洋</td><td>30%</td></tr></table>"
        "<script>function "
        "openProject(id,name){ask('open_webview_win',{url:'qtask/html/quorvaneQT/project/detail.html'"
        "+location.search+'&project_id='+enc(id),title:name,isUnique:'1',winState:'max'});}</script>");
}

QByteArray DemoWorkPages::crmPage() {
    return page(
        "CRM",
        "<h2>客户</h2><table "
        "id=\"customers\"><tr><th>客户</th><th>联系人</th><th>阶段</th><th>跟进人</th></tr>"
        "<tr><td>远航物流有限公司</td><td>陈经理</td><td class=\"state\">方案报价</td><td>刘洋</td></tr>"
        "<tr><td>青禾教育集团</td><td>周老师</td><td class=\"done\">已签约</td><td>刘洋</td></tr>"
        "<tr><td>恒信制造</td><td>孙总</td><td>初次接触</td><td>张伟</td></tr></table>");
}

// The figures are fixed text and do not follow the tasks or summaries held by the service.
QByteArray DemoWorkPages::dashboardPage() {
    return page("仪表盘",
                "<h2>仪表盘</h2><table id=\"figures\"><tr><th>指标</th><th>本月</th><th>上月</th></tr>"
                "<tr><td>新建任务</td><td>42</td><td>37</td></tr>"
                "<tr><td>按期完成率</td><td class=\"done\">86%</td><td>81%</td></tr>"
                "<tr><td>逾期任务</td><td class=\"state\">5</td><td>7</td></tr>"
                "<tr><td>已交工作总结</td><td>18</td><td>16</td></tr></table>");
}

DemoWorkPages::DemoWorkPages(LocalDemoService* service) : QObject(service) {
    // Built once when the service is created, so later changes to its people never reach these
    // pages. A new page needs only a new entry here.
    const QMap<QString, QByteArray> pages = {
        {QStringLiteral("/qtask/face/modules/report/index.html"), reportListPage()},
        {QStringLiteral("/qtask/face/modules/report/reportDetail.html"), reportDetailPage()},
        {QStringLiteral("/qtask/html/quorvaneQT/kpi/list.html"), kpiListPage()},
        {QStringLiteral("/qtask/html/quorvaneQT/kpi/kpi_ui.html"), kpiEditorPage("新建考核表")},
        {QStringLiteral("/qtask/html/quorvaneQT/kpi/kpi_modal_ui.html"), kpiEditorPage("编辑考核模板")},
        {QStringLiteral("/qtask/face/modules/hr/index.html"), hrPage()},
        {QStringLiteral("/qtask/face/modules/finance/index.html"), financePage()},
        {QStringLiteral("/qtask/html/quorvaneQT/project/list.html"), projectListPage()},
        {QStringLiteral("/qtask/face/modules/crm/index.html"), crmPage()},
        {QStringLiteral("/qtask/face/modules/analyze/index.html"), dashboardPage()},
    };
    // The map is captured by value because the local one is gone when the constructor returns,
    // while the endpoint lives on in the service. QMap shares its data, so the copy is cheap.
    service->addEndpoints([pages](const HttpTestRequest& req, const DemoPerson&, HttpTestReply& out) {
        // The whole path must match, including case; anything else is left to the endpoints
        // registered later.
        const auto it = pages.constFind(req.path);
        if (it == pages.constEnd())
            return false;
        out = DemoWebPages::htmlReply(it.value());
        return true;
    });
}
