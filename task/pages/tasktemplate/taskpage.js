// Shared helpers of the task pages. Native code calls the page functions with one argument, the
// Base64 of the UTF-8 of a text (a JSON text for objects); the pages answer through
// jsobject.notify only. Every value from the server is written as text, never as markup, except
// descriptions and comments, which native code has cut to the editor allow-list.
function fromBase64(s) {
    if (s === undefined || s === null || s === '') return '';
    return decodeURIComponent(escape(atob(s)));
}
function argObject(s) {
    var t = fromBase64(s);
    if (!t) return {};
    try { return JSON.parse(t); } catch (e) { return {}; }
}
function ask(apiName, params, type) {
    if (window.jsobject)
        jsobject.notify(JSON.stringify({ apiName: apiName, type: type || 'task', params: params || {} }));
}
function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined && text !== null) e.textContent = String(text);
    return e;
}
function byId(id) { return document.getElementById(id); }
function clear(node) { while (node && node.firstChild) node.removeChild(node.firstChild); }
var statusNames = { WAITING_AGREE: '待同意', WAITING: '未开始', RUNNING: '进行中', POST_PONE: '已延期',
                    FINISH_DELAY: '延期完成', FINISH: '已完成', CANCEL: '已取消' };
function statusText(s) { return statusNames[s] || s || ''; }
function getLoading(on) {
    var b = byId('busy');
    if (b) b.style.display = fromBase64(on) === '1' ? 'block' : 'none';
}
function formEncode(o) {
    var parts = [];
    for (var k in o) if (o.hasOwnProperty(k)) parts.push(encodeURIComponent(k) + '=' + encodeURIComponent(o[k]));
    return parts.join('&');
}
// A button that opens its list of choices under itself, drawn by the page: the web engine's own
// list would take the desktop's default look, width and place. `chosen` gets a new choice's value.
function dropList(button, list, chosen) {
    function close() { list.style.display = 'none'; }
    button.onclick = function () { list.style.display = list.style.display === 'none' ? 'block' : 'none'; };
    Array.prototype.forEach.call(list.children, function (o) {
        o.onclick = function () {
            close();
            if (o.getAttribute('data-value') === button.getAttribute('data-value')) return;
            Array.prototype.forEach.call(list.children, function (x) { x.className = x === o ? 'option on' : 'option'; });
            button.setAttribute('data-value', o.getAttribute('data-value'));
            button.textContent = o.textContent;
            chosen(o.getAttribute('data-value'));
        };
    });
    document.addEventListener('mousedown', function (e) {
        if (!button.parentNode.contains(e.target)) close();
    });
    document.addEventListener('keydown', function (e) { if (e.keyCode === 27) close(); });
}
