<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The error box in English: each source is the Japanese text of the code. -->
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>vorlo::ErrorTexts</name>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>不正なファイル名です</source>
        <translation>Invalid file name.</translation>
    </message>
    <message>
        <source>オープンしたファイルが多すぎます</source>
        <translation>Too many open files.</translation>
    </message>
    <message>
        <source>ファイルへのアクセスが拒否されました</source>
        <translation>Access to the file was denied.</translation>
    </message>
    <message>
        <source>ファイルの末尾以降を読み込みました</source>
        <translation>Read beyond the end of the file.</translation>
    </message>
    <message>
        <source>ディスクがいっぱいです</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>プログラムファイルの場所が分かりません (/proc/self/exe も起動時のパスも読めません)</source>
        <translation>The location of the program file is unknown (neither /proc/self/exe nor the path it was started by can be read).</translation>
    </message>
    <message>
        <source>進行状況を保存するフォルダが分かりません (XDG_DATA_HOME も HOME も絶対パスではありません)</source>
        <translation>There is no folder to keep your progress in (neither XDG_DATA_HOME nor HOME is an absolute path).</translation>
    </message>
    <message>
        <source>フォルダが他のユーザーのものです (そのユーザーがファイルを差し替えられます)</source>
        <translation>The folder belongs to another user, who could replace its files.</translation>
    </message>
    <message>
        <source>フォルダに他のユーザーも書き込めます (ファイルを差し替えられます)</source>
        <translation>Other users may write to the folder, and could replace its files.</translation>
    </message>
    <message>
        <source>ファイルがシンボリックリンクです (リンク先には書き込みません)</source>
        <translation>The file is a symbolic link, through which the game does not write.</translation>
    </message>
    <message>
        <source>I/O エラー (%1)</source>
        <translation>I/O error (%1).</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>ファイル: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>フォルダ: %1</source>
        <translation>Folder: %1</translation>
    </message>
</context>
</TS>
