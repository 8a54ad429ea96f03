// The client's rich-text editor page. Native code calls the functions below with their
// arguments as Base64 of UTF-8 text; the page talks back only through jsobject.notify.
var editor = null;
var placeholderText = '';

function fromBase64(s) {
    if (s === undefined || s === null || s === '')
        return '';
    return decodeURIComponent(escape(atob(s)));
}

function ask(apiName, params) {
    if (window.jsobject)
        jsobject.notify(JSON.stringify({ apiName: apiName, type: 'editor', params: params }));
}

// Pasted HTML keeps its formatting but loses everything that could run: scripts, frames,
// plug-ins, event attributes and script addresses. The editor's own filter then applies too.
function cleanHtml(html) {
    var doc = document.implementation.createHTMLDocument('');
    var box = doc.createElement('div');
    box.innerHTML = html;
    var dead = box.querySelectorAll('script,style,iframe,frame,object,embed,link,meta,base,form');
    for (var i = dead.length - 1; i >= 0; --i)
        dead[i].parentNode.removeChild(dead[i]);
    var all = box.getElementsByTagName('*');
    for (var j = 0; j < all.length; ++j) {
        var el = all[j];
        for (var k = el.attributes.length - 1; k >= 0; --k) {
            var name = el.attributes[k].name.toLowerCase();
            var value = (el.attributes[k].value || '').replace(/[\s\u0000-\u001f]/g, '').toLowerCase();
            if (name.indexOf('on') === 0 || ((name === 'href' || name === 'src' || name === 'action' || name === 'style')
                    && (value.indexOf('javascript:') >= 0 || value.indexOf('vbscript:') >= 0 || value.indexOf('data:text') === 0
                        || value.indexOf('expression(') >= 0)))
                el.removeAttribute(el.attributes[k].name);
        }
    }
    return box.innerHTML;
}

function updatePlaceholder() {
    var p = document.getElementById('placeholder');
    p.innerText = placeholderText;
    var show = editor && placeholderText !== '' && editor.isEmpty();
    p.style.display = show ? 'block' : 'none';
    if (editor) {
        var toolbar = document.querySelector('.ke-toolbar');
        p.style.top = ((toolbar ? toolbar.offsetHeight : 0) + 8) + 'px';
    }
}

function getEditorMode() { return editor && !editor.designMode ? 'source' : 'normal'; }
function getLoading(on) { document.getElementById('busy').style.display = fromBase64(on) === '1' ? 'block' : 'none'; }
function selectAll() { if (editor) { editor.focus(); editor.exec('selectall'); } }
function insertImg(url) {
    var src = fromBase64(url);
    if (!editor || !/^(https?:|file:)/i.test(src))
        return;
    editor.insertHtml('<img src="' + src.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;') + '" />');
    updatePlaceholder();
}
function insertText(text) {
    if (!editor)
        return;
    editor.insertHtml(cleanHtml(fromBase64(text)));
    updatePlaceholder();
}
function getHtml() { return editor ? editor.html() : ''; }
function setHtml(html) {
    if (!editor)
        return;
    editor.html(cleanHtml(fromBase64(html)));
    updatePlaceholder();
}
function setPlaceholderText(text) { placeholderText = fromBase64(text); updatePlaceholder(); }
function setFocusOnSecondParagraph() {
    if (!editor)
        return;
    editor.focus();
    var body = editor.edit.doc.body;
    var target = body.children.length > 1 ? body.children[1] : body;
    var range = editor.edit.doc.createRange();
    range.selectNodeContents(target);
    range.collapse(false);
    var sel = editor.edit.win.getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
}

KindEditor.ready(function (K) {
    editor = K.create('#content', {
        width: '100%',
        height: (window.innerHeight || 300) + 'px',
        resizeType: 0,
        langType: 'zh-CN',
        filterMode: true,
        allowImageUpload: false,
        allowFileManager: false,
        pasteType: 2,
        items: ['fontname', 'fontsize', '|', 'forecolor', 'hilitecolor', 'bold', 'italic', 'underline',
                'removeformat', '|', 'justifyleft', 'justifycenter', 'justifyright', 'insertorderedlist',
                'insertunorderedlist'],
        afterChange: updatePlaceholder,
        afterFocus: updatePlaceholder,
        afterBlur: updatePlaceholder,
        afterCreate: function () {
            var self = this;
            K(self.edit.doc).bind('contextmenu', function (e) {
                e.preventDefault();
                var selected = self.edit.win.getSelection ? String(self.edit.win.getSelection()) : '';
                ask('show_right_menu', { hashtml: self.isEmpty() ? 0 : 1, hasselected: selected.length ? 1 : 0,
                                         editor: 'content' });
            });
        }
    });
    updatePlaceholder();
});
